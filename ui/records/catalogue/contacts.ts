// A client as the contacts directory knows it: a campaign names its client as typed, and the
// directory's record of that name (case, accents and spaces aside) gives its address and phone.
import { valeurDe } from './nombres';

export interface ContactClient {
  /** The directory's name. */
  nom: string;
  /** Its zone or district (`ville_quartier`). */
  adresse: string;
  telephone: string;
}

const texte = (v: unknown): string => (typeof v === 'string' ? v.trim() : typeof v === 'number' ? String(v) : '');

/** A name as compared: accents, case and repeated spaces aside. */
export function cleNom(nom: string): string {
  return nom.normalize('NFD').replace(/[\u0300-\u036f]/g, '').trim().replace(/\s+/g, ' ').toLocaleLowerCase('fr');
}

/**
 * The directory's record of this client name, or null when none matches. A real record wins
 * over a sample of the same name, then the first met.
 */
export function contactDuClient(nomClient: unknown, contacts: readonly unknown[]): ContactClient | null {
  const cle = cleNom(texte(nomClient));
  if (cle === '') return null;
  const memes = contacts.filter((c) => cleNom(texte(valeurDe(c, 'nom_complet'))) === cle);
  const choisi = memes.find((c) => valeurDe(c, 'est_exemple') !== true) ?? memes[0];
  if (!choisi) return null;
  return { nom: texte(valeurDe(choisi, 'nom_complet')), adresse: texte(valeurDe(choisi, 'ville_quartier')), telephone: texte(valeurDe(choisi, 'telephone')) };
}
