// The figures behind the home charts and the monthly report, as pure functions of the records:
// cash in and out per month (the cash book's own direction per operation type), what each
// client still owes, campaigns per status, and supports at or below their alert threshold.
// Like the indicator cards, each module's figures are taken on its real records, or on its
// samples when it holds nothing else (and then say so).
import type { DefinitionModule } from '../catalogue';
import { champStatut, estEnAlerteStock, lireNombre, reglementCampagne, STATUT_ANNULEE, totauxCaisse, valeurDe } from '../catalogue';
import { estObjet } from '../../base/lecteurs';

export interface MoisCalendrier {
  annee: number;
  /** 1 to 12. */
  mois: number;
}

export interface MoisTresorerie extends MoisCalendrier {
  encaissements: number;
  decaissements: number;
  /** Encaissements minus décaissements (negative when more went out). */
  net: number;
}

/** The records a module's figures are taken on, and whether they are its samples. */
export interface Base<T> {
  valeurs: T;
  exemples: boolean;
}

/** Real records (not samples, not practice), or the samples when there is nothing else. */
export function baseFiches(fiches: readonly unknown[]): Base<Record<string, unknown>[]> {
  const utiles = fiches.filter(estObjet).filter((f) => f.est_formation !== true);
  const reelles = utiles.filter((f) => f.est_exemple !== true);
  return reelles.length > 0 || utiles.length === 0 ? { valeurs: reelles, exemples: false } : { valeurs: utiles, exemples: true };
}

/** The month of a "JJ/MM/AAAA" date, or null for any other value. */
export function moisDeDate(valeur: unknown): MoisCalendrier | null {
  if (typeof valeur !== 'string') return null;
  const m = /^\s*(\d{1,2})\/(\d{1,2})\/(\d{4})\s*$/.exec(valeur);
  if (!m) return null;
  const mois = Number(m[2]);
  const jour = Number(m[1]);
  if (mois < 1 || mois > 12 || jour < 1 || jour > 31) return null;
  return { annee: Number(m[3]), mois };
}

const indexMois = (m: MoisCalendrier) => m.annee * 12 + (m.mois - 1);
const depuisIndex = (i: number): MoisCalendrier => ({ annee: Math.floor(i / 12), mois: (i % 12) + 1 });

/** The `nombre` months ending with `dernier`, oldest first. */
export function moisGlissants(dernier: MoisCalendrier, nombre = 12): MoisCalendrier[] {
  const fin = indexMois(dernier);
  return Array.from({ length: nombre }, (_, i) => depuisIndex(fin - nombre + 1 + i));
}

export const moisDeLInstant = (instant: Date): MoisCalendrier => ({ annee: instant.getFullYear(), mois: instant.getMonth() + 1 });

const NOMS_MOIS = ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'];
const NOMS_MOIS_LONGS = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'];

/** "déc. 2026" */
export const libelleMois = (m: MoisCalendrier): string => `${NOMS_MOIS[m.mois - 1]} ${m.annee}`;
/** "décembre 2026" */
export const libelleMoisLong = (m: MoisCalendrier): string => `${NOMS_MOIS_LONGS[m.mois - 1]} ${m.annee}`;
/** The search text that finds a month's dates in a list: "/12/2026". */
export const rechercheMois = (m: MoisCalendrier): string => `/${String(m.mois).padStart(2, '0')}/${m.annee}`;

/**
 * Cash in, cash out and net for each of the months, from the cash book's records. Direction,
 * cancelled records and unknown types follow the cash book's own totals; a record whose date is
 * not a date, or falls outside the months, is left out.
 */
export function tresorerieMensuelle(caisse: DefinitionModule, fiches: readonly unknown[], mois: readonly MoisCalendrier[]): MoisTresorerie[] {
  const mouvements = caisse.mouvements;
  const parMois = new Map<number, unknown[]>(mois.map((m) => [indexMois(m), []]));
  const champDate = caisse.champs.find((c) => c.type === 'date')?.cle;
  for (const fiche of fiches) {
    const m = champDate ? moisDeDate(valeurDe(fiche, champDate)) : null;
    if (m) parMois.get(indexMois(m))?.push(fiche);
  }
  return mois.map((m) => {
    const t = mouvements ? totauxCaisse(mouvements, parMois.get(indexMois(m)) ?? []) : { encaissements: 0, decaissements: 0, solde: 0 };
    return { ...m, encaissements: t.encaissements, decaissements: t.decaissements, net: t.solde };
  });
}

export interface Creance {
  client: string;
  /** Sum of the amounts still due. */
  reste: number;
  /** Campaigns with an amount still due. */
  campagnes: number;
}

/** Client names compared without case, accents' composition or surrounding spaces. */
const cleClient = (nom: string) => nom.normalize('NFC').trim().replace(/\s+/g, ' ').toLocaleLowerCase('fr');

/**
 * What each client still owes on its campaigns (sum of what remains over its campaigns not
 * cancelled), the largest first, the first `nombre` of them. A client's several spellings that
 * differ only by case or spaces count as one, shown as first met. Nothing due, nothing listed.
 */
export function creancesParClient(campagnes: DefinitionModule, fiches: readonly unknown[], nombre = 5): Creance[] {
  const champClient = campagnes.champNom ?? 'nom_client';
  const parClient = new Map<string, Creance>();
  for (const fiche of fiches) {
    if (!estObjet(fiche) || fiche.statut === STATUT_ANNULEE) continue;
    const reste = reglementCampagne(fiche).reste;
    if (reste <= 0) continue;
    const nom = String(valeurDe(fiche, champClient) ?? '').trim() || 'Client non renseigné';
    const cle = cleClient(nom);
    const c = parClient.get(cle) ?? { client: nom.replace(/\s+/g, ' '), reste: 0, campagnes: 0 };
    c.reste += reste;
    c.campagnes += 1;
    parClient.set(cle, c);
  }
  return [...parClient.values()].sort((a, b) => b.reste - a.reste || a.client.localeCompare(b.client, 'fr')).slice(0, nombre);
}

export interface EffectifStatut {
  statut: string;
  nombre: number;
}

/** Label of records without a status. */
export const SANS_STATUT = 'Sans statut';

/** Records per status: every option of the module in order (0 included), then any other status met. */
export function parStatut(module: DefinitionModule, fiches: readonly unknown[]): EffectifStatut[] {
  const cle = champStatut(module)?.cle ?? 'statut';
  const comptes = new Map<string, number>((champStatut(module)?.options ?? []).map((o) => [o, 0]));
  for (const fiche of fiches) {
    if (!estObjet(fiche)) continue;
    const v = valeurDe(fiche, cle);
    const statut = typeof v === 'string' && v.trim() !== '' ? v : SANS_STATUT;
    comptes.set(statut, (comptes.get(statut) ?? 0) + 1);
  }
  return [...comptes].map(([statut, nombre]) => ({ statut, nombre }));
}

export interface AlerteStock {
  code: string;
  designation: string;
  quantite: number;
  seuil: number;
}

/** Supports at or below their alert threshold (as the stock indicator counts them), the shortest first. */
export function alertesStock(fiches: readonly unknown[]): AlerteStock[] {
  return fiches
    .filter((f) => estObjet(f) && estEnAlerteStock(f))
    .map((f) => ({
      code: String(valeurDe(f, 'code_support') ?? ''),
      designation: String(valeurDe(f, 'designation') ?? ''),
      quantite: lireNombre(valeurDe(f, 'quantite_stock')),
      seuil: lireNombre(valeurDe(f, 'seuil_alerte')),
    }))
    .sort((a, b) => a.quantite - a.seuil - (b.quantite - b.seuil) || a.designation.localeCompare(b.designation, 'fr'));
}

/** Campaigns delivered in a month: status "Livrée & Soldée" and delivery date in that month. */
export function campagnesLivrees(fiches: readonly unknown[], mois: MoisCalendrier): Record<string, unknown>[] {
  return fiches.filter(
    (f): f is Record<string, unknown> => {
      if (!estObjet(f) || f.statut !== 'Livrée & Soldée') return false;
      const m = moisDeDate(f.date_livraison);
      return m !== null && m.annee === mois.annee && m.mois === mois.mois;
    },
  );
}
