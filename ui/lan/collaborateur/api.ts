// The LAN API calls of a collaborator device: relative URLs on the page's own origin. Reads are
// never cached. Network failures become records with a French message, except for the three
// join-screen calls, which raise them to the screen.
import { genererSelHex, hacherSecret } from '../../records/crypto';
import { pinComplet } from '../../accounts/pin';
import type { Changement } from '../../records/formulaire/changement';
import { interpreterEnvoi, interpreterSnapshot, lireJson, type Reponse, type ReponseMutation, type ReponseSnapshot, type SnapshotBrut } from './reponses';
import { estObjet } from '../../base/lecteurs';

export interface ParametresConnexion {
  identifiant: string;
  sel: string;
  pin: string;
  motDePasse: string;
  codeInvite: string;
  nouveauPin: string;
  nouveauMotDePasse: string;
  libelleAppareil: string;
}

export type Hacheur = (secret: string, selHex: string) => Promise<string>;

export const MINIMUM_MOT_DE_PASSE = 6;

const entete = (jeton: string) => ({ Authorization: 'Bearer ' + jeton });

async function json(r: Response): Promise<Reponse> {
  const v: unknown = await r.json();
  return estObjet(v) ? v : {};
}

/** What the login call sends: every secret hashed, the new ones with a fresh salt. */
export async function corpsConnexion(p: ParametresConnexion, hacher: Hacheur = hacherSecret, sel: () => string = genererSelHex): Promise<Reponse> {
  const nouveau = pinComplet(p.nouveauPin);
  const nouveauSel = nouveau ? sel() : '';
  // Two to four PBKDF2 runs: started together, each in its own worker where WebCrypto is missing.
  const [pinHash, mdpHash, nouveauPinHash, nouveauMdpHash] = await Promise.all([
    hacher(p.pin, p.sel),
    p.motDePasse ? hacher(p.motDePasse, p.sel) : Promise.resolve(''),
    nouveau ? hacher(p.nouveauPin, nouveauSel) : Promise.resolve(''),
    nouveau && p.nouveauMotDePasse.length >= MINIMUM_MOT_DE_PASSE ? hacher(p.nouveauMotDePasse, nouveauSel) : Promise.resolve(''),
  ]);
  return {
    identifiant: p.identifiant.trim().toLowerCase(),
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: mdpHash,
    code_invite: p.codeInvite,
    nouveau_sel_hex: nouveauSel,
    nouveau_pin_hash_hex: nouveauPinHash,
    nouveau_mdp_hash_hex: nouveauMdpHash,
    device_label: p.libelleAppareil,
  };
}

/** The body sent to the LAN server: the change's keys plus `force`, never the queue's owner. */
export function corpsMutation(m: Changement, force: boolean): Record<string, unknown> {
  const corps: Record<string, unknown> = { op_uuid: m.op_uuid, type: m.type, table: m.table, cree_le: m.cree_le, force };
  if (m.record !== undefined) corps.record = m.record;
  if (m.id !== undefined) corps.id = m.id;
  if (m.base_version !== undefined) corps.base_version = m.base_version;
  if (m.base_op_uuid !== undefined) corps.base_op_uuid = m.base_op_uuid;
  return corps;
}

export interface ApiWifi {
  rejoindreEquipe(code: string, libelle: string): Promise<Reponse>;
  lireSelCollaborateur(identifiant: string): Promise<Reponse>;
  /** Does not store the token: the caller owns the session storage. */
  connecterCollaborateur(p: ParametresConnexion): Promise<Reponse>;
  /** With `etiquette` (the tag of the answer held), the server may answer `inchange`. */
  lireSnapshotBrut(jeton: string, etiquette?: string): Promise<SnapshotBrut>;
  lireSnapshot(jeton: string): Promise<ReponseSnapshot>;
  envoyerMutation(jeton: string, mutation: Changement, force?: boolean): Promise<ReponseMutation>;
  /** Tells the LAN server; every failure is ignored. */
  deconnecter(jeton: string): Promise<void>;
}

/**
 * The body decoded chunk by chunk as it arrives. `text()` decodes a multi-megabyte snapshot in one
 * main-thread task once the body is complete (about 50 ms for 5,000 records on a loaded machine),
 * every 4 s even when nothing changed; chunks spread that work over many short tasks.
 */
export async function lireTexteParMorceaux(r: Response): Promise<string> {
  const lecteur = r.body?.getReader();
  if (!lecteur) return r.text();
  const decodeur = new TextDecoder();
  const morceaux: string[] = [];
  for (;;) {
    const { done, value } = await lecteur.read();
    if (done) break;
    morceaux.push(decodeur.decode(value, { stream: true }));
  }
  morceaux.push(decodeur.decode());
  return morceaux.join('');
}

export function creerApiWifi(f: typeof fetch = (...a) => globalThis.fetch(...a), hacher: Hacheur = hacherSecret): ApiWifi {
  const api: ApiWifi = {
    async rejoindreEquipe(code, libelle) {
      const r = await f('/api/wifi/rejoindre', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ code: code.trim(), device_label: libelle }),
        cache: 'no-store',
      });
      return json(r);
    },

    async lireSelCollaborateur(identifiant) {
      const r = await f('/api/wifi/salt?identifiant=' + encodeURIComponent(identifiant.trim().toLowerCase()), { cache: 'no-store' });
      return json(r);
    },

    async connecterCollaborateur(p) {
      const corps = await corpsConnexion(p, hacher);
      const r = await f('/api/wifi/login', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(corps),
        cache: 'no-store',
      });
      return json(r);
    },

    async lireSnapshotBrut(jeton, etiquette) {
      try {
        const entetes: Record<string, string> = { ...entete(jeton), Accept: 'application/json' };
        if (etiquette) entetes['If-None-Match'] = etiquette;
        const r = await f('/api/wifi/snapshot', { headers: entetes, cache: 'no-store' });
        if (r.status === 304 && etiquette) return { etat: 'inchange' };
        return { etat: 'texte', statut: r.status, texte: await lireTexteParMorceaux(r), etiquette: r.headers.get('ETag') ?? '' };
      } catch {
        return { etat: 'reseau' };
      }
    },

    async lireSnapshot(jeton) {
      return interpreterSnapshot(await api.lireSnapshotBrut(jeton));
    },

    async envoyerMutation(jeton, mutation, force = false) {
      try {
        const r = await f('/api/wifi/mutate', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', ...entete(jeton) },
          body: JSON.stringify(corpsMutation(mutation, force)),
          cache: 'no-store',
        });
        return interpreterEnvoi({ statut: r.status, corps: lireJson(await r.text()) });
      } catch {
        return interpreterEnvoi({ etat: 'reseau' });
      }
    },

    async deconnecter(jeton) {
      try {
        await f('/api/wifi/logout', { method: 'POST', headers: entete(jeton), cache: 'no-store' });
      } catch {
        // Ignored: the session is forgotten on this device whatever the server heard.
      }
    },
  };
  return api;
}
