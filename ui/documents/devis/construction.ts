// A campaign's quote or invoice as a document definition: the agency and the client, the lines,
// the amounts (with the tax the campaign carries), the total in words, the validity or what was
// received and what remains, the payment terms and details, the place to sign. Never the
// campaign's internal status or notes. Pure: the caller gives the identity, the client's
// directory record and the date. A document whose figures would not be right is refused with
// the reason, never printed.
import { lignesAccordees, lignesCampagne, montantLigne, reglementCampagne, taxeCampagne, totauxLignes, type ContactClient } from '../../records/catalogue';
import { texteMontant } from '../../records/champs/montants';
import { dateDuJour } from '../../records/dates/conversions';
import { validiteDevisJours } from '../../records/structure/commercial';
import type { StructureOrganisme } from '../../records/structure/structure';
import type { DefinitionDocument, MentionDocument, MontantDocument, Orientation } from '../types';
import { montantEnLettres } from './lettres';
import { CLE_VALIDITE_DEVIS, CLES_NUMERO, dateApres, etatNumero, type GenreCommercial } from './numerotation';

export const NUMERO_A_LA_SYNCHRONISATION = 'Numéro attribué à la synchronisation';
export const NUMERO_FORMATION = 'Exercice de formation (non numéroté)';

export interface ContexteCommercial {
  structure: StructureOrganisme;
  /** The client's directory record, when the campaign's client name matches one. */
  contact: ContactClient | null;
  /** A collaborator's device: numbers come from the main device. */
  collaborateur: boolean;
  orientation?: Orientation;
  /** Today by default (the date of a document not yet numbered). */
  maintenant?: Date;
}

export type DocumentCommercial = { ok: true; def: DefinitionDocument; numero: string | null } | { ok: false; message: string };

const TITRES: Record<GenreCommercial, string> = { devis: 'Devis', facture: 'Facture' };
const texte = (v: unknown): string => (typeof v === 'string' ? v.trim() : typeof v === 'number' ? String(v) : '');
const lignesDe = (t: string): string[] => t.split('\n').map((l) => l.trim()).filter((l) => l !== '');
const quantite = (n: number): string => String(n).replace('.', ',');

function arrete(genre: GenreCommercial, lettres: string): string {
  return genre === 'devis' ? `Arrêté le présent devis à la somme de ${lettres}.` : `Arrêtée la présente facture à la somme de ${lettres}.`;
}

/** The first amount of the document that is not whole, named for the user; null when all are. */
function centimes(montants: readonly [string, number][]): string | null {
  const casse = montants.find(([, n]) => !Number.isInteger(n));
  return casse ? `${casse[0]} : ${String(casse[1]).replace('.', ',')}` : null;
}

export function construireDocumentCommercial(genre: GenreCommercial, fiche: Readonly<Record<string, unknown>>, c: ContexteCommercial): DocumentCommercial {
  const s = c.structure;
  const devise = s.devise;
  const dossier = texte(fiche.numero_dossier);
  const nomDocument = genre === 'devis' ? 'ce devis' : 'cette facture';
  if (!lignesAccordees(fiche)) {
    return {
      ok: false,
      message: `Les lignes de la campagne ${dossier || 'ouverte'} ne correspondent plus à son total (modifié ailleurs) : ouvrez-la en modification, vérifiez les lignes et enregistrez-la avant d'émettre ${nomDocument}.`,
    };
  }
  const lignes = lignesCampagne(fiche);
  const taxe = taxeCampagne(fiche);
  const totaux = totauxLignes(lignes, taxe);
  const reglement = reglementCampagne(fiche);
  const aVerifier: [string, number][] = [
    ...lignes.flatMap((l, i): [string, number][] => [
      [`ligne ${i + 1}, prix unitaire`, l.prix_unitaire],
      [`ligne ${i + 1}, montant`, montantLigne(l)],
    ]),
    ['total', reglement.total],
    ['montant reçu', reglement.recu],
  ];
  const casse = centimes(aVerifier);
  if (casse) return { ok: false, message: `Montant avec centimes (${casse}) : ${nomDocument} n'indique que des montants entiers. Corrigez la campagne avant de l'émettre.` };
  const lettres = montantEnLettres(reglement.total, devise);
  if (!lettres.ok) return { ok: false, message: lettres.message };

  const etat = etatNumero(fiche, genre, c.collaborateur);
  const numero = etat.etat === 'numerote' ? etat.numero : null;
  const reference = numero ?? (etat.etat === 'formation' ? NUMERO_FORMATION : NUMERO_A_LA_SYNCHRONISATION);
  const maintenant = c.maintenant ?? new Date();
  const date = (numero && texte(fiche[CLES_NUMERO[genre].date])) || dateDuJour(maintenant);

  const emetteur = [
    s.nomOrganisme,
    ...lignesDe(s.coordonneesAgence ?? ''),
    ...(texte(s.rccm) ? [`RCCM : ${texte(s.rccm)}`] : []),
    ...(texte(s.niu) ? [`NIU : ${texte(s.niu)}`] : []),
  ];
  const client = [
    texte(fiche.nom_client) || 'Client non renseigné',
    ...(c.contact?.adresse ? [c.contact.adresse] : []),
    ...(c.contact?.telephone ? [`Tél. : ${c.contact.telephone}`] : []),
    ...(dossier ? [`Dossier : ${dossier}`] : []),
  ];

  const ht = taxe ? ' HT' : '';
  const montants: MontantDocument[] = taxe
    ? [
        { libelle: 'Total HT', valeur: texteMontant(totaux.ht, devise) },
        { libelle: `${taxe.libelle} ${quantite(taxe.taux)} %`, valeur: texteMontant(totaux.taxe!.montant, devise) },
        { libelle: 'Total TTC', valeur: texteMontant(reglement.total, devise), fort: genre === 'devis' },
      ]
    : [{ libelle: 'Total', valeur: texteMontant(reglement.total, devise), fort: genre === 'devis' }];
  if (genre === 'facture') {
    montants.push({ libelle: 'Déjà reçu', valeur: texteMontant(reglement.recu, devise) }, { libelle: 'Reste à payer', valeur: texteMontant(reglement.reste, devise), fort: true });
  }

  const mentions: MentionDocument[] = [{ texte: arrete(genre, lettres.texte), fort: true }];
  if (genre === 'devis') {
    const validite = (numero && texte(fiche[CLE_VALIDITE_DEVIS])) || dateApres(maintenant, validiteDevisJours(s));
    mentions.push({ texte: `Valable jusqu'au ${validite}` });
  }
  if (texte(s.conditionsPaiement)) mentions.push({ titre: 'Conditions de paiement', texte: texte(s.conditionsPaiement) });
  if (texte(s.coordonneesBancaires)) mentions.push({ titre: 'Règlement par virement', texte: lignesDe(s.coordonneesBancaires).join('\n') });
  if (texte(s.numerosMobileMoney)) mentions.push({ titre: 'Mobile Money', texte: lignesDe(s.numerosMobileMoney).join(' · ') });

  const def: DefinitionDocument = {
    titre: numero ? `${TITRES[genre]} n° ${numero}` : `${TITRES[genre]} (provisoire)`,
    reference,
    dateDocument: date,
    structure: s,
    entetes: ['Désignation', 'Qté', `Prix unitaire${ht}`, `Montant${ht}`],
    lignes: lignes.map((l) => [l.designation || 'Prestation', quantite(l.quantite), texteMontant(l.prix_unitaire, devise), texteMontant(montantLigne(l), devise)]),
    alignements: ['left', 'right', 'right', 'right'],
    largeursColonnes: ['50%', '10%', '20%', '20%'],
    densiteTableau: 'normal',
    signable: true,
    orientation: c.orientation ?? 'portrait',
    typeDocument: 'liste',
    commercial: { cadres: [{ titre: 'Émetteur', lignes: emetteur }, { titre: genre === 'devis' ? 'Client' : 'Facturé à', lignes: client }], montants, mentions },
  };
  return { ok: true, def, numero };
}
