// Numbers of quotes and invoices: "DEV-2026-0001", "FAC-2026-0001", without gaps per kind and
// year. A campaign gets its number the first time its document is issued and keeps it (issuing
// again gives the same number, date and file name). Only the main device gives numbers: a
// collaborator's phone asks for one and the main device gives it when it takes the change in.
// The rules here are pure; `emission.ts` applies them inside one database batch.
import { CLE_NUMERO_DEVIS, CLE_NUMERO_FACTURE } from '../../records/catalogue';
import { formerDateFr } from '../../records/dates/conversions';

export type GenreCommercial = 'devis' | 'facture';

/** Record keys of a kind's number, its issue date, and a phone's pending request for one. */
export interface ClesNumero {
  prefixe: 'DEV' | 'FAC';
  numero: string;
  date: string;
  demande: string;
}

export const CLES_NUMERO: Readonly<Record<GenreCommercial, ClesNumero>> = {
  devis: { prefixe: 'DEV', numero: CLE_NUMERO_DEVIS, date: 'date_devis', demande: 'demande_numero_devis' },
  facture: { prefixe: 'FAC', numero: CLE_NUMERO_FACTURE, date: 'date_facture', demande: 'demande_numero_facture' },
};

/** Record key of a quote's last day of validity ("JJ/MM/AAAA"), fixed when it is first issued. */
export const CLE_VALIDITE_DEVIS = 'validite_devis';

/** `meta` key of the register: the last rank given per kind and year, and which campaign got which number. */
export const CLE_REGISTRE_NUMEROS = 'numerotation_documents';

/** Days a quote stays valid when the settings say nothing usable. */
export const VALIDITE_DEVIS_PAR_DEFAUT = 30;

export interface RegistreNumeros {
  /** "DEV-2026" → last rank given. */
  derniers: Record<string, number>;
  /** Number → id of the campaign that got it. */
  attribues: Record<string, string>;
}

const NUMERO = /^(DEV|FAC)-(\d{4})-(\d{4,})$/;

export function formaterNumero(genre: GenreCommercial, annee: number, rang: number): string {
  return `${CLES_NUMERO[genre].prefixe}-${String(annee).padStart(4, '0')}-${String(rang).padStart(4, '0')}`;
}

/** The parts of a well-formed number, or null. */
export function lireNumero(texte: unknown): { prefixe: 'DEV' | 'FAC'; annee: number; rang: number } | null {
  const m = typeof texte === 'string' ? NUMERO.exec(texte) : null;
  return m ? { prefixe: m[1] as 'DEV' | 'FAC', annee: Number(m[2]), rang: Number(m[3]) } : null;
}

/** The campaign's number of this kind, when it has a well-formed one. */
export function numeroDe(fiche: Readonly<Record<string, unknown>>, genre: GenreCommercial): string | null {
  const v = fiche[CLES_NUMERO[genre].numero];
  const lu = lireNumero(v);
  return lu && lu.prefixe === CLES_NUMERO[genre].prefixe ? (v as string) : null;
}

export function registreVide(): RegistreNumeros {
  return { derniers: {}, attribues: {} };
}

/** A stored register read defensively: entries of the wrong shape are left out. */
export function normaliserRegistre(v: unknown): RegistreNumeros {
  const r = registreVide();
  if (!v || typeof v !== 'object') return r;
  const { derniers, attribues } = v as Record<string, unknown>;
  if (derniers && typeof derniers === 'object') {
    for (const [cle, n] of Object.entries(derniers)) if (/^(DEV|FAC)-\d{4}$/.test(cle) && Number.isSafeInteger(n) && (n as number) > 0) r.derniers[cle] = n as number;
  }
  if (attribues && typeof attribues === 'object') {
    for (const [numero, id] of Object.entries(attribues)) if (lireNumero(numero) && typeof id === 'string' && id !== '') r.attribues[numero] = id;
  }
  return r;
}

/** The number this campaign was given earlier, when a change it went through lost it (a conflict settled with an older copy). */
export function numeroEnregistre(registre: RegistreNumeros, genre: GenreCommercial, id: string): string | null {
  const prefixe = CLES_NUMERO[genre].prefixe;
  for (const [numero, qui] of Object.entries(registre.attribues)) if (qui === id && numero.startsWith(prefixe + '-')) return numero;
  return null;
}

/**
 * The next number of a kind in a year: one past the highest rank the register gave and any
 * campaign holds (campaigns restored from a backup or brought by a package count too), so a
 * number is never given twice.
 */
export function prochainNumero(
  genre: GenreCommercial,
  annee: number,
  registre: RegistreNumeros,
  fiches: readonly Readonly<Record<string, unknown>>[],
): string {
  const { prefixe, numero: cle } = CLES_NUMERO[genre];
  let dernier = registre.derniers[`${prefixe}-${String(annee).padStart(4, '0')}`] ?? 0;
  for (const numero of Object.keys(registre.attribues)) dernier = Math.max(dernier, rangDans(numero, prefixe, annee));
  for (const f of fiches) dernier = Math.max(dernier, rangDans(f[cle], prefixe, annee));
  return formaterNumero(genre, annee, dernier + 1);
}

function rangDans(numero: unknown, prefixe: string, annee: number): number {
  const lu = lireNumero(numero);
  return lu && lu.prefixe === prefixe && lu.annee === annee ? lu.rang : 0;
}

/** The register after `numero` went to campaign `id`. */
export function avecNumero(registre: RegistreNumeros, numero: string, id: string): RegistreNumeros {
  const lu = lireNumero(numero)!;
  const cle = `${lu.prefixe}-${String(lu.annee).padStart(4, '0')}`;
  return {
    derniers: { ...registre.derniers, [cle]: Math.max(registre.derniers[cle] ?? 0, lu.rang) },
    attribues: { ...registre.attribues, [numero]: id },
  };
}

/** "JJ/MM/AAAA" of the day `jours` after `depuis` (local calendar). */
export function dateApres(depuis: Date, jours: number): string {
  const d = new Date(depuis.getFullYear(), depuis.getMonth(), depuis.getDate() + jours);
  return formerDateFr(d.getFullYear(), d.getMonth() + 1, d.getDate());
}

/** Where a campaign's document stands before it is issued. */
export type EtatNumero =
  | { etat: 'numerote'; numero: string }
  /** The main device gives the number now. */
  | { etat: 'a-attribuer' }
  /** A phone: the main device gives it at the next synchronisation. */
  | { etat: 'a-demander' }
  /** A practice record: its documents are never numbered. */
  | { etat: 'formation' };

export function etatNumero(fiche: Readonly<Record<string, unknown>>, genre: GenreCommercial, collaborateur: boolean): EtatNumero {
  const numero = numeroDe(fiche, genre);
  if (numero) return { etat: 'numerote', numero };
  if (fiche.est_formation === true) return { etat: 'formation' };
  return collaborateur ? { etat: 'a-demander' } : { etat: 'a-attribuer' };
}

/** "devis-DEV-2026-0001.pdf", or a provisional name for a document without its number yet. */
export function nomFichierCommercial(genre: GenreCommercial, numero: string | null, dossier: string): string {
  if (numero) return `${genre}-${numero}.pdf`;
  const ref = dossier.replace(/[^A-Za-z0-9_-]/g, '_') || 'campagne';
  return `${genre}-provisoire-${ref}.pdf`;
}
