// Checks of a form before saving, field by field in definition order; the first failing rule
// gives the field's message, which names the field by its full label.
import { evaluerChampsCalcules } from '../catalogue/calculs';
import { nombreFini } from '../catalogue/nombres';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../catalogue/types';
import { lireNombreSaisi } from '../champs/lecture-nombre';
import { lireDateTexte } from '../dates/lecture';
import { verifierDate } from '../dates/verification';
import { verifierLignes } from './lignes';

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v)).trim();

export const messageObligatoire = (libelle: string): string => `Le champ « ${libelle} » est obligatoire.`;
export const messageNegatif = (libelle: string): string => `Le champ « ${libelle} » ne peut pas être négatif.`;

/** The message of a number field holding an entry the number reader refuses, naming what was typed. */
export function erreurNombre(champ: DefinitionChamp, valeur: unknown): string | null {
  if ((champ.type !== 'entier' && champ.type !== 'montant') || typeof valeur !== 'string' || valeur.trim() === '') return null;
  const lu = lireNombreSaisi(valeur, champ.type);
  return lu.ok ? null : `${champ.libelle} : ${lu.message}.`;
}

/**
 * The values as they will be saved: number entries read by the number reader, dates written
 * another way ("5/1/26", "15 mars 2026") as "JJ/MM/AAAA". What cannot be read stays as typed,
 * for the checks to refuse with their message.
 */
export function valeursLues(module: DefinitionModule, valeurs: ValeursFiche): ValeursFiche {
  const lues: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    const v = valeurs[champ.cle];
    if (typeof v !== 'string' || v.trim() === '') continue;
    if (champ.type === 'entier' || champ.type === 'montant') {
      const lu = lireNombreSaisi(v, champ.type);
      if (lu.ok) lues[champ.cle] = lu.valeur;
    } else if (champ.type === 'date' && !verifierDate(v).valide) {
      const lu = lireDateTexte(v);
      if (lu.ok) lues[champ.cle] = lu.date;
    }
  }
  return lues;
}

/** One message per failing field key; empty when the values may be saved. */
export function verifierValeurs(module: DefinitionModule, valeurs: ValeursFiche): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of module.champs) {
    const v = valeurs[champ.cle];
    const vide = texte(v) === '';
    if (champ.obligatoire && vide) {
      erreurs[champ.cle] = messageObligatoire(champ.libelle);
      continue;
    }
    if (vide) continue;
    if (champ.type === 'date') {
      const r = verifierDate(v);
      if (r.valide) continue;
      // A date written another way that still cannot be read: its own reason, naming what was typed.
      const lu = /^\d{2}\/\d{2}\/\d{4}$/.test(texte(v)) ? null : lireDateTexte(v);
      erreurs[champ.cle] = lu && !lu.ok && lu.raison ? `${champ.libelle} : ${lu.message}.` : (r.message ?? '');
    } else if (champ.type === 'entier' || champ.type === 'montant') {
      const illisible = erreurNombre(champ, v);
      if (illisible) {
        erreurs[champ.cle] = illisible;
        continue;
      }
      const n = nombreFini(v);
      if (n !== null && n < 0) erreurs[champ.cle] = messageNegatif(champ.libelle);
    }
  }
  return { ...erreurs, ...verifierLignes(module, valeurs) };
}

/**
 * The errors of the last save attempt that the values still deserve. A field the user has put
 * right loses its error at once; a field that is still wrong keeps one (with today's reason); no
 * error appears before the next save.
 */
export function erreursRestantes(
  module: DefinitionModule,
  valeurs: ValeursFiche,
  erreurs: Readonly<Record<string, string>>,
): Record<string, string> {
  const cles = Object.keys(erreurs);
  if (cles.length === 0) return {};
  const actuelles = verifierValeurs(module, evaluerChampsCalcules(module, valeursLues(module, valeurs)));
  const restantes: Record<string, string> = {};
  for (const cle of cles) {
    const message = actuelles[cle];
    if (message !== undefined) restantes[cle] = message;
  }
  return restantes;
}
