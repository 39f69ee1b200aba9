// Interface wrappers of the LAN host commands. Each parses the JSON text the host returns;
// without the host bridge each gives its documented fallback.
import { hotePresent, invoquerHote } from '../../../base/hote';
import { etatServeurWifiInitial, type EtatServeurWifi } from '../etat-serveur';
import { estObjet } from '../../../base/lecteurs';
import { lireEtatServeur, lirePublication, lireTirage, valeurJson, type DocumentTirage, type ReponsePublication } from './documents';

/** The port the LAN server asks for. */
export const PORT_WIFI = 47820;

export type Resultat<T> = { ok: true; valeur: T } | { ok: false; erreur: string };

const origine = () => (typeof location === 'undefined' ? '' : location.origin);

/** `demarrer_serveur_wifi`: the status of the started server, or the host's error text. */
export async function demarrerServeurWifi(snapshotJson: string): Promise<Resultat<EtatServeurWifi>> {
  if (!hotePresent()) return { ok: true, valeur: { ...etatServeurWifiInitial(), url_base: origine() } };
  const r = await invoquerHote('demarrer_serveur_wifi', { port: PORT_WIFI, snapshotJson });
  return r.ok ? { ok: true, valeur: lireEtatServeur(r.valeur) } : r;
}

export async function arreterServeurWifi(): Promise<Resultat<null>> {
  if (!hotePresent()) return { ok: true, valeur: null };
  const r = await invoquerHote('arreter_serveur_wifi');
  return r.ok ? { ok: true, valeur: null } : r;
}

/** `etat_serveur_wifi`; a failure or no host gives the default state. */
export async function etatServeurWifi(): Promise<EtatServeurWifi> {
  if (!hotePresent()) return etatServeurWifiInitial();
  const r = await invoquerHote('etat_serveur_wifi');
  return r.ok ? lireEtatServeur(r.valeur) : etatServeurWifiInitial();
}

/** `maj_snapshot_wifi`. */
export async function publierSnapshotHote(snapshotJson: string): Promise<Resultat<ReponsePublication>> {
  if (!hotePresent()) return { ok: true, valeur: { ok: false, revision: 0, publication: '' } };
  const r = await invoquerHote('maj_snapshot_wifi', { snapshotJson });
  return r.ok ? { ok: true, valeur: lirePublication(r.valeur) } : r;
}

/**
 * `appliquer_changements_wifi`: the records changed since the publication the document names.
 * An error when the server holds other tables (then they must go whole).
 */
export async function appliquerChangementsHote(changementsJson: string): Promise<Resultat<ReponsePublication>> {
  if (!hotePresent()) return { ok: false, erreur: 'Hôte absent.' };
  const r = await invoquerHote('appliquer_changements_wifi', { changementsJson });
  return r.ok ? { ok: true, valeur: lirePublication(r.valeur) } : r;
}

/** `tirer_mutations_wifi`: an error when the host fails or answers something else. */
export async function tirerMutationsWifi(): Promise<Resultat<DocumentTirage>> {
  if (!hotePresent()) return { ok: true, valeur: { mutations: [], comptes_maj: null, invitations_maj: null, sessions: [], revision: 0 } };
  const r = await invoquerHote('tirer_mutations_wifi');
  if (!r.ok) return r;
  const tirage = lireTirage(r.valeur);
  return tirage ? { ok: true, valeur: tirage } : { ok: false, erreur: 'Réponse de tirage illisible.' };
}

/**
 * `acquitter_mutations_wifi`: the pulled changes named here are stored on this device, so the
 * server may forget them. The number it dropped.
 */
export async function acquitterMutationsWifi(opUuids: readonly string[]): Promise<Resultat<number>> {
  if (!hotePresent() || opUuids.length === 0) return { ok: true, valeur: 0 };
  const r = await invoquerHote('acquitter_mutations_wifi', { opUuidsJson: JSON.stringify(opUuids) });
  if (!r.ok) return r;
  const v = valeurJson(r.valeur);
  return { ok: true, valeur: estObjet(v) && typeof v.retirees === 'number' ? v.retirees : 0 };
}

export async function revoquerSessionWifi(token: string): Promise<Resultat<null>> {
  if (!hotePresent()) return { ok: true, valeur: null };
  const r = await invoquerHote('revoquer_session_wifi', { token });
  return r.ok ? { ok: true, valeur: null } : r;
}
