// The record summary sent through WhatsApp: a bold title line, then one "- label : value" line
// per filled field, amounts as money text.
import { contactDuClient, type DefinitionModule } from '../catalogue';
import { estCleTelephone } from '../champs/libelles';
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

/** Fields the agency keeps to itself: the internal status and the notes. */
const estInterne = (type: string) => type === 'statut' || type === 'textarea';

/**
 * The summary text of one record of the module, lines joined by LF. `pourLeContact`: the message
 * goes to the record's own contact (a campaign's client), who never reads the internal status or
 * the notes.
 */
export function texteResumeFiche(module: DefinitionModule, fiche: Readonly<Record<string, unknown>>, identite: IdentiteResume, pourLeContact = false): string {
  const lignes = [`*${identite.nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    if (pourLeContact && estInterne(champ.type)) continue;
    const valeur = fiche[champ.cle];
    if (valeur === undefined || valeur === null || texteValeur(valeur).trim() === '') continue;
    const texte = estMontantAffichage(champ.cle, champ.type) ? texteMontant(valeur, identite.devise) : texteValeur(valeur);
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join('\n');
}

/** The contacts directory's store: a record naming one of its contacts reaches that contact's phone. */
export const TABLE_ANNUAIRE = 'clients_prestataires';

/** The module's field holding a contact's own phone, if it has one. */
function champTelephone(module: DefinitionModule) {
  return module.champs.find((c) => c.type === 'texte' && estCleTelephone(c.cle));
}

/** Whether the record names a directory contact (its name field suggests the directory's names): its phone is that contact's. */
export function nommeUnContact(module: DefinitionModule): boolean {
  const champ = module.champs.find((c) => c.cle === module.champNom);
  return !champTelephone(module) && (champ?.suggestions ?? []).some((s) => s.table === TABLE_ANNUAIRE);
}

/**
 * The phone of the record's own contact: its phone field (a directory contact), else the phone of
 * the directory contact its name field names (a campaign's client). Empty when there is none: the
 * message then opens without a recipient.
 */
export function telephoneDeLaFiche(module: DefinitionModule, fiche: Readonly<Record<string, unknown>>, annuaire: readonly unknown[]): string {
  const champ = champTelephone(module);
  if (champ) return texteValeur(fiche[champ.cle] ?? '').trim();
  if (!nommeUnContact(module)) return '';
  return contactDuClient(fiche[module.champNom!], annuaire)?.telephone ?? '';
}

export interface ResultatResume {
  ok: boolean;
  texte: string;
  message: string;
}

/**
 * Opens WhatsApp with the record's summary for `telephone` (see `telephoneDeLaFiche`; the summary
 * then leaves out what the agency keeps to itself), or without a recipient when it is empty. `ouvrir` is the opening operation (tests); an opening that throws
 * is reported, not hidden.
 */
export async function envoyerResumeWhatsApp(
  module: DefinitionModule,
  fiche: Readonly<Record<string, unknown>>,
  identite: IdentiteResume,
  telephone = '',
  ouvrir: (texte: string, numero: string) => Promise<unknown> = ouvrirWhatsApp,
): Promise<ResultatResume> {
  const texte = texteResumeFiche(module, fiche, identite, telephone.replace(/\D/g, '') !== '');
  try {
    await ouvrir(texte, telephone);
  } catch (e) {
    return { ok: false, texte, message: texteErreur(e) };
  }
  return { ok: true, texte, message: MESSAGE_RESUME_OUVERT };
}
