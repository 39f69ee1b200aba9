// The record summary sent through WhatsApp: a bold title line, then one "- label : value" line
// per filled field, amounts as money text.
import type { DefinitionModule } from '../catalogue';
import { estMontantAffichage, texteMontant } from '../champs/montants';
import { texteErreur } from '../../base/hote';
import { ouvrirWhatsApp } from '../../base/whatsapp';

export const MESSAGE_RESUME_OUVERT = 'WhatsApp ouvert avec le récapitulatif de la fiche.';

/** What the summary needs of the organisation identity. */
export interface IdentiteResume {
  nomOrganisme: string;
  /** Currency label of amounts ("FCFA" when missing or blank). */
  devise?: string;
}

function texteValeur(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  if (typeof valeur === 'object') return JSON.stringify(valeur);
  return String(valeur);
}

/** The summary text of one record of the module, lines joined by LF. */
export function texteResumeFiche(module: DefinitionModule, fiche: Readonly<Record<string, unknown>>, identite: IdentiteResume): string {
  const lignes = [`*${identite.nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = fiche[champ.cle];
    if (valeur === undefined || valeur === null || texteValeur(valeur).trim() === '') continue;
    const texte = estMontantAffichage(champ.cle, champ.type) ? texteMontant(valeur, identite.devise) : texteValeur(valeur);
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join('\n');
}

export interface ResultatResume {
  ok: boolean;
  texte: string;
  message: string;
}

/** Opens WhatsApp with the record's summary, without recipient (the default contact number).
 * `ouvrir` is the opening operation (tests); an opening that throws is reported, not hidden. */
export async function envoyerResumeWhatsApp(
  module: DefinitionModule,
  fiche: Readonly<Record<string, unknown>>,
  identite: IdentiteResume,
  ouvrir: (texte: string) => Promise<unknown> = ouvrirWhatsApp,
): Promise<ResultatResume> {
  const texte = texteResumeFiche(module, fiche, identite);
  try {
    await ouvrir(texte);
  } catch (e) {
    return { ok: false, texte, message: texteErreur(e) };
  }
  return { ok: true, texte, message: MESSAGE_RESUME_OUVERT };
}
