// A campaign's lines and money: what it bills (its lines, and the tax when it carries one), what
// was received and what remains. Every screen, list, indicator and document reads a campaign's
// money through `reglementCampagne`, so that a later source of payments changes it in one place.
//
// Stored records keep the catalogue's fields right whatever they hold: a campaign of one untaxed
// line keeps that line in `quantite` × `prix_unitaire`; a campaign of several lines, or taxed,
// stores its lines under `lignes_devis` (and its tax under `taxe_devis`) and 1 × its total due in
// `quantite` × `prix_unitaire`. So `montant_total` is always what the client owes, in the
// record, its CSV line, a package, a backup or a snapshot alike.
import { lireNombre, nombreFini, valeurDe } from './nombres';

/** Record keys of the numbers of the quote and the invoice a campaign was issued (see the documents' numbering). */
export const CLE_NUMERO_DEVIS = 'numero_devis';
export const CLE_NUMERO_FACTURE = 'numero_facture';

/** Record key of a campaign's detailed lines. */
export const CLE_LIGNES_CAMPAGNE = 'lignes_devis';
/** Record key of the tax a campaign bills on top of its lines. */
export const CLE_TAXE_CAMPAGNE = 'taxe_devis';

export interface LigneCampagne {
  designation: string;
  quantite: number;
  prix_unitaire: number;
}

/** A tax added on top of the lines, as the campaign carries it (rate in percent). */
export interface TaxeCampagne {
  libelle: string;
  taux: number;
}

export interface TotauxCampagne {
  /** Sum of the lines (before tax). */
  ht: number;
  taxe: (TaxeCampagne & { montant: number }) | null;
  /** What the client owes for the lines: before-tax sum plus the tax. */
  ttc: number;
}

/** What a campaign bills, what was received on it and what remains, never below 0. */
export interface ReglementCampagne {
  total: number;
  recu: number;
  reste: number;
}

const texte = (v: unknown): string => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

/** A single-line campaign's designation: its title, else its service. */
export function designationCampagne(fiche: unknown): string {
  return texte(valeurDe(fiche, 'intitule_campagne')).trim() || texte(valeurDe(fiche, 'type_prestation')).trim() || 'Prestation';
}

/** The detailed lines a record holds, or null when it holds none (a single-line campaign). */
export function lignesStockees(fiche: unknown): LigneCampagne[] | null {
  const v = valeurDe(fiche, CLE_LIGNES_CAMPAGNE);
  if (!Array.isArray(v) || v.length === 0) return null;
  return v.map((l) => ({
    designation: texte(valeurDe(l, 'designation')),
    quantite: lireNombre(valeurDe(l, 'quantite')),
    prix_unitaire: lireNombre(valeurDe(l, 'prix_unitaire')),
  }));
}

/** The campaign's lines: the detailed ones, else its one line from the catalogue's fields. */
export function lignesCampagne(fiche: unknown): LigneCampagne[] {
  return (
    lignesStockees(fiche) ?? [
      { designation: designationCampagne(fiche), quantite: lireNombre(valeurDe(fiche, 'quantite')), prix_unitaire: lireNombre(valeurDe(fiche, 'prix_unitaire')) },
    ]
  );
}

/** The tax a campaign carries, or null (none, or not a rate between 0 and 100). */
export function taxeCampagne(fiche: unknown): TaxeCampagne | null {
  const t = valeurDe(fiche, CLE_TAXE_CAMPAGNE);
  const taux = nombreFini(valeurDe(t, 'taux'));
  if (taux === null || taux <= 0 || taux > 100) return null;
  return { libelle: texte(valeurDe(t, 'libelle')).trim() || 'TVA', taux };
}

export const montantLigne = (l: LigneCampagne): number => l.quantite * l.prix_unitaire;

/** Before-tax sum, the tax (rounded to a whole unit) and the total due of some lines. */
export function totauxLignes(lignes: readonly LigneCampagne[], taxe: TaxeCampagne | null): TotauxCampagne {
  const ht = lignes.reduce((s, l) => s + montantLigne(l), 0);
  if (!taxe) return { ht, taxe: null, ttc: ht };
  const montant = Math.round((ht * taxe.taux) / 100);
  return { ht, taxe: { ...taxe, montant }, ttc: ht + montant };
}

/** The catalogue's `quantite` and `prix_unitaire` that some lines give (see the file's head). */
export function quantiteEtPrix(lignes: readonly LigneCampagne[], taxe: TaxeCampagne | null): { quantite: number; prix_unitaire: number } {
  const seule = lignes.length === 1 ? lignes[0]! : undefined;
  if (seule && !taxe) return { quantite: seule.quantite, prix_unitaire: seule.prix_unitaire };
  return { quantite: 1, prix_unitaire: totauxLignes(lignes, taxe).ttc };
}

/** What the catalogue's fields bill: `quantite` × `prix_unitaire`, never below 0 (the formula of `montant_total`). */
export function totalFacture(fiche: unknown): number {
  return Math.max(0, lireNombre(valeurDe(fiche, 'quantite')) * lireNombre(valeurDe(fiche, 'prix_unitaire')));
}

/**
 * The one reading of a campaign's money: the total it bills (its stored `montant_total`, which
 * every save computes; the fields' product when it holds none), what was received
 * (`montant_verse`) and what remains (never below 0).
 */
export function reglementCampagne(fiche: unknown): ReglementCampagne {
  const stocke = nombreFini(valeurDe(fiche, 'montant_total'));
  const total = stocke === null ? totalFacture(fiche) : Math.max(0, stocke);
  const recu = lireNombre(valeurDe(fiche, 'montant_verse'));
  return { total, recu, reste: Math.max(0, total - recu) };
}

/**
 * Whether the detailed lines still add up to the total the record bills. They stop doing so only
 * when something that does not know the lines changed the catalogue's fields (an older program
 * through a package): a document must then not print either figure.
 */
export function lignesAccordees(fiche: unknown): boolean {
  const lignes = lignesStockees(fiche);
  if (!lignes) return true;
  return totauxLignes(lignes, taxeCampagne(fiche)).ttc === reglementCampagne(fiche).total;
}

/** The quote and invoice numbers a campaign was issued ("Devis DEV-2026-0001"), in that order. */
export function numerosEmis(fiche: unknown): string[] {
  const numeros: string[] = [];
  const devis = texte(valeurDe(fiche, CLE_NUMERO_DEVIS)).trim();
  const facture = texte(valeurDe(fiche, CLE_NUMERO_FACTURE)).trim();
  if (devis) numeros.push(`le devis ${devis}`);
  if (facture) numeros.push(`la facture ${facture}`);
  return numeros;
}

/**
 * Why a campaign may not be deleted: once a quote or an invoice was issued for it, it stays, so
 * that the numbering keeps no gap and every number sent to a client still leads to its campaign.
 */
export function suppressionCampagneRefusee(fiche: unknown): string | undefined {
  const numeros = numerosEmis(fiche);
  if (numeros.length === 0) return undefined;
  const dossier = texte(valeurDe(fiche, 'numero_dossier')).trim() || 'Cette campagne';
  return `Suppression refusée : ${dossier} porte ${numeros.join(' et ')}. Une campagne dont un devis ou une facture a été émis est conservée, pour que leur numérotation reste sans trou.`;
}
