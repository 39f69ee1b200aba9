// Pure rules of the identity card: the country list and what choosing a country changes.
import { PAYS, paysParCode, type Pays } from '../../records/champs/pays';
import type { StructureOrganisme } from '../../records/structure/structure';

/** "Gabon (+241 — FCFA)": name, dialling code and displayed currency. */
export const libellePays = (p: Pays): string => `${p.nom} (${p.indicatif} — ${p.deviseAffichee})`;

export const OPTIONS_PAYS: readonly { code: string; libelle: string }[] = PAYS.map((p) => ({ code: p.code, libelle: libellePays(p) }));

/** The header mentions a country gives: its name, then "Devise : FCFA (XAF)". */
export const mentionsPays = (p: Pays): string => `${p.nom}\nDevise : ${p.deviseAffichee} (${p.devise})`;

/** Choosing a country sets the code, the currency label and the mentions (typed mentions are replaced). */
export function choisirPays(s: StructureOrganisme, code: string): StructureOrganisme {
  const p = paysParCode(code);
  return { ...s, paysCode: p.code, devise: p.deviseAffichee, mentionsDroite: mentionsPays(p) };
}

/** The message of "Retour au manuscrit", and the identity it stores (images are kept). */
export const MESSAGE_RETOUR_MANUSCRIT =
  'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';
export const retourAuManuscrit = (s: StructureOrganisme): StructureOrganisme => ({ ...s, apposerSignature: false, apposerCachet: false });
