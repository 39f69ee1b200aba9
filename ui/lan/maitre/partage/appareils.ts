// Cutting off a connected device: revoke its session on the LAN server and journal it.
import { ajouterJournal } from '../../../records/db';
import { compteCourant } from '../../../accounts/etat-session';
import { etatServeurWifi } from '../etat-serveur';
import { revoquerSessionWifi } from '../hote/commandes';
import type { SessionWifi } from '../hote/documents';

/** The device as the messages name it: identifier and device label in parentheses. */
export const libelleAppareil = (s: SessionWifi): string => `${s.identifiant} (${s.device_label})`;

export async function revoquerAppareil(session: SessionWifi): Promise<{ ok: boolean; message: string }> {
  const r = await revoquerSessionWifi(session.token);
  if (!r.ok) return { ok: false, message: r.erreur };
  etatServeurWifi.value = {
    ...etatServeurWifi.peek(),
    sessions: etatServeurWifi.peek().sessions.filter((s) => !(s && typeof s === 'object' && (s as { token?: unknown }).token === session.token)),
  };
  try {
    await ajouterJournal(
      compteCourant.peek()?.identifiant || 'proprietaire',
      'REVOCATION_APPAREIL_WIFI',
      libelleAppareil(session),
      session.token.slice(0, 10),
    );
  } catch {
    // The device is cut off either way; the journal failure is not the owner's to act on.
  }
  return { ok: true, message: `Appareil « ${libelleAppareil(session)} » déconnecté et révoqué immédiatement.` };
}
