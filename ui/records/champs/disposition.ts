// Form layout: width profiles and row packing on wide screens, half/full pairing on phones.
import type { DefinitionChamp } from '../catalogue/types';
import { largeurLibelleEm } from './libelles';

export type ProfilLargeur = 'pleine_largeur' | 'compact' | 'modere' | 'genereux' | 'etendu';

/** Width of a field on phones: half a row (paired with its neighbour) or the whole row. */
export type LargeurTelephone = 'half' | 'full';

export interface EntreeDisposition {
  readonly profil: ProfilLargeur;
  /** Weight used to share a row; 100 means a row of its own. */
  readonly poidsBase: number;
  /** Width in the row, percent (applied on screens of at least 768 px). */
  readonly pourcentage: number;
  /** Row number from 0. */
  readonly ligneIndex: number;
}

/** Widest label (em, with " *") that still fits half a phone row. */
const LARGEUR_MAX_DEMI_COLONNE_EM = 8.6;
/** Longest option of a drop-down that still fits half a phone row. */
const OPTION_MAX_DEMI_COLONNE = 20;
/** A drop-down with a longer option gets a generous width. */
const OPTION_MAX_MODEREE = 24;
/** Weight of a field that takes a whole row. */
const POIDS_PLEIN = 100;
const CHAMPS_MAX_PAR_LIGNE = 4;
/** A lone small field may join the previous row as long as the row stays within this weight. */
const POIDS_MAX_REGROUPEMENT = 115;
/** A lone field at most this heavy is worth moving next to others. */
const POIDS_MAX_ISOLE = 30;
const POURCENTAGE_MIN = 10;
const PASSES_MAX_REDUCTION = 4;

const PROFILS: Record<ProfilLargeur, number> = { pleine_largeur: 100, compact: 10, modere: 20, genereux: 30, etendu: 40 };

// Word lists matched against the "_"-separated parts of a key.
const MOTS_TEXTE_LONG = [
  'observation', 'observations', 'commentaire', 'commentaires', 'remarque', 'remarques', 'consigne', 'consignes',
  'notes', 'description', 'descriptif', 'details', 'instructions', 'historique',
];
const CLES_COMPTAGE = ['quantite', 'quantite_stock', 'seuil', 'seuil_alerte', 'seuil_mini'];
const MOTS_COMPTAGE = ['taux', 'rang', 'score', 'coefficient', 'coef', 'effectif', 'pourcentage', 'pct', 'classement'];
const MOTS_NON_COMPTEUR = [
  'montant', 'prix', 'cout', 'total', 'solde', 'tarif', 'salaire', 'frais', 'valeur', // money
  'annee', 'an', 'exercice', // year
  'surface', 'superficie', // surface
  'compteur', 'kilometrage', 'index', // meter readings
];
const MOTS_REFERENCE = ['code', 'ref', 'reference', 'numero', 'num', 'matricule'];
const MOTS_LIEU_ORGANISME = [
  'adresse', 'lieu', 'localisation', 'emplacement', 'siege', 'residence', 'domicile', 'destination', 'provenance',
  'service', 'departement', 'direction', 'etablissement', 'organisme', 'entreprise', 'societe', 'institution',
  'structure', 'agence', 'secteur',
];
const MOTS_CATEGORIE = ['categorie', 'rubrique', 'famille', 'classe'];
const MOTS_NOM_TITRE = ['nom', 'prenom', 'prenoms', 'intitule', 'libelle', 'designation', 'motif', 'prestation', 'titre', 'objet'];
const MOTS_DONNEE_COURTE = [
  'ville', 'quartier', 'zone', 'commune', 'region', 'pays', 'telephone', 'tel', 'whatsapp', 'email', 'mail',
  'contact', 'date', 'statut', 'code', 'ref', 'numero', 'matricule', 'delai', 'duree', 'heure', 'periode',
];

const parties = (cle: string): string[] => cle.toLowerCase().split('_');
const aUnePartie = (cle: string, mots: readonly string[]): boolean => parties(cle).some((p) => mots.includes(p));

/** Width profile and weight of a field on wide screens (first matching rule). */
export function profilLargeur(champ: DefinitionChamp): { profil: ProfilLargeur; poidsBase: number } {
  const profil = choisirProfil(champ);
  return { profil, poidsBase: PROFILS[profil] };
}

function choisirProfil(champ: DefinitionChamp): ProfilLargeur {
  const cle = champ.cle.toLowerCase();
  if (champ.type === 'textarea' || aUnePartie(cle, MOTS_TEXTE_LONG)) return 'pleine_largeur';
  if (
    CLES_COMPTAGE.includes(cle) ||
    cle.startsWith('nb_') ||
    cle.startsWith('nombre_') ||
    aUnePartie(cle, MOTS_COMPTAGE)
  ) {
    return 'compact';
  }
  if (champ.type === 'entier' && !aUnePartie(cle, MOTS_NON_COMPTEUR)) return 'compact';
  if (champ.type === 'date' || champ.type === 'montant' || champ.type === 'calcule' || champ.type === 'statut') {
    return 'modere';
  }
  if (MOTS_REFERENCE.some((m) => cle === m || cle.startsWith(`${m}_`))) return 'modere';
  if (champ.type === 'select') {
    const optionLongue = (champ.options ?? []).some((o) => [...o].length > OPTION_MAX_MODEREE);
    return optionLongue || aUnePartie(cle, [...MOTS_LIEU_ORGANISME, ...MOTS_CATEGORIE]) ? 'genereux' : 'modere';
  }
  if (aUnePartie(cle, MOTS_NOM_TITRE)) return 'etendu';
  if (aUnePartie(cle, MOTS_LIEU_ORGANISME)) return 'genereux';
  if (aUnePartie(cle, MOTS_DONNEE_COURTE)) return 'modere';
  if (champ.court) return 'modere';
  return 'genereux';
}

/**
 * Row percentages from weights: a lone field takes 100; weights summing to 100 are used as they
 * are; otherwise proportional shares rounded down (at least 10), then evened out to 100.
 */
export function pourcentagesLigne(poids: readonly number[]): number[] {
  if (poids.length === 0) return [];
  if (poids.length === 1) return [100];
  const somme = poids.reduce((a, b) => a + b, 0);
  if (somme === 100) return [...poids];
  const parts = poids.map((p) => (somme > 0 ? (p * 100) / somme : 100 / poids.length));
  const pct = parts.map((p) => Math.max(POURCENTAGE_MIN, Math.floor(p)));
  let ecart = 100 - pct.reduce((a, b) => a + b, 0);

  if (ecart > 0) {
    // Missing points go to the largest fractional part, then the heavier field, then the earlier one.
    const ordre = pct
      .map((_, i) => i)
      .sort((a, b) => {
        const fa = parts[a]! - Math.floor(parts[a]!);
        const fb = parts[b]! - Math.floor(parts[b]!);
        return fb - fa || poids[b]! - poids[a]! || a - b;
      });
    for (let k = 0; ecart > 0; k = (k + 1) % ordre.length, ecart--) pct[ordre[k]!]! += 1;
  } else if (ecart < 0) {
    // Excess points are taken from the largest percentage first, never below the minimum.
    for (let passe = 0; passe < PASSES_MAX_REDUCTION && ecart < 0; passe++) {
      const ordre = pct.map((_, i) => i).sort((a, b) => pct[b]! - pct[a]! || a - b);
      for (const i of ordre) {
        if (ecart >= 0) break;
        if (pct[i]! <= POURCENTAGE_MIN) continue;
        pct[i]! -= 1;
        ecart++;
      }
    }
  }
  return pct;
}

interface Place {
  cle: string;
  profil: ProfilLargeur;
  poids: number;
}

const sommePoids = (ligne: readonly Place[]): number => ligne.reduce((a, p) => a + p.poids, 0);

/** Packs fields into rows of at most 4 fields and 100 weight, then evens out lone small fields. */
function rangerEnLignes(places: readonly Place[]): Place[][] {
  const lignes: Place[][] = [];
  let courante: Place[] = [];
  const fermer = (): void => {
    if (courante.length > 0) lignes.push(courante);
    courante = [];
  };
  for (const place of places) {
    if (place.poids >= POIDS_PLEIN) {
      fermer();
      lignes.push([place]);
      continue;
    }
    if (
      courante.length > 0 &&
      (sommePoids(courante) + place.poids > POIDS_PLEIN || courante.length >= CHAMPS_MAX_PAR_LIGNE)
    ) {
      fermer();
    }
    courante.push(place);
  }
  fermer();

  // A lone small field joins the previous row when it fits, or borrows that row's last field.
  for (let i = 1; i < lignes.length; ) {
    const ligne = lignes[i]!;
    const precedente = lignes[i - 1]!;
    const seul = ligne[0]!;
    if (ligne.length === 1 && seul.poids <= POIDS_MAX_ISOLE && precedente[0]!.poids < POIDS_PLEIN) {
      if (precedente.length < CHAMPS_MAX_PAR_LIGNE && sommePoids(precedente) + seul.poids <= POIDS_MAX_REGROUPEMENT) {
        precedente.push(seul);
        lignes.splice(i, 1);
        continue; // the next row has moved up to index i
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop()!);
    }
    i++;
  }
  return lignes;
}

/** Wide-screen layout of a form: one entry per field key. */
export function dispositionFormulaire(champs: readonly DefinitionChamp[]): Record<string, EntreeDisposition> {
  const places = champs.map((c) => {
    const { profil, poidsBase } = profilLargeur(c);
    return { cle: c.cle, profil, poids: poidsBase };
  });
  const resultat: Record<string, EntreeDisposition> = {};
  rangerEnLignes(places).forEach((ligne, ligneIndex) => {
    const pourcentages = pourcentagesLigne(ligne.map((p) => p.poids));
    ligne.forEach((p, i) => {
      resultat[p.cle] = { profil: p.profil, poidsBase: p.poids, pourcentage: pourcentages[i]!, ligneIndex };
    });
  });
  return resultat;
}

/** Whether a field may share a phone row with another one. */
export function compatibleDemiColonne(champ: DefinitionChamp, devise?: string | null): boolean {
  if (champ.type === 'textarea') return false;
  if (largeurLibelleEm(champ, devise) > LARGEUR_MAX_DEMI_COLONNE_EM) return false;
  switch (champ.type) {
    case 'date':
    case 'montant':
    case 'entier':
    case 'calcule':
    case 'statut':
      return true;
    case 'select':
      return (champ.options ?? []).every((o) => [...o].length <= OPTION_MAX_DEMI_COLONNE);
    case 'texte':
      return champ.court === true;
    default:
      return false;
  }
}

/** Phone layout (screens at most 639 px): two neighbouring half-compatible fields share a row. */
export function appariementTelephone(
  champs: readonly DefinitionChamp[],
  devise?: string | null,
): Record<string, LargeurTelephone> {
  const resultat: Record<string, LargeurTelephone> = {};
  let enAttente: string | null = null;
  for (const champ of champs) {
    if (!compatibleDemiColonne(champ, devise)) {
      if (enAttente !== null) resultat[enAttente] = 'full';
      enAttente = null;
      resultat[champ.cle] = 'full';
    } else if (enAttente === null) {
      enAttente = champ.cle;
    } else {
      resultat[enAttente] = 'half';
      resultat[champ.cle] = 'half';
      enAttente = null;
    }
  }
  if (enAttente !== null) resultat[enAttente] = 'full';
  return resultat;
}
