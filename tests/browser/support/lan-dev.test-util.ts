// The LAN side of a main device for browser tests where Chromium plays a collaborator's phone:
// the real LAN server (quorix-lan-dev, through the scripted host's LAN tool) on a loopback port,
// reached at http://quorix-lan.test:PORT/ mapped to 127.0.0.1 (a plain-http page, like a phone).
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:net';
import { resolve } from 'node:path';
import { creerHoteSimule, type HoteSimule } from './hote-simule.test-util';

/** The host name a collaborator's browser uses in tests; give it to the bench's `hotesLocaux`. */
export const HOTE_LAN_TEST = 'quorix-lan.test';

/** Passes the allowed host name only to a LAN tool that knows the option (it checks Host headers). */
export function argumentsHoteLan(): string[] {
  const programme = resolve(process.env.QUORIX_LAN_DEV ?? 'build/quorix-lan-dev');
  const aide = spawnSync(programme, ['--help'], { encoding: 'utf8' });
  return `${aide.stdout}${aide.stderr}`.includes('--hote-autorise') ? ['--hote-autorise', HOTE_LAN_TEST] : [];
}

/** A free loopback port below the ephemeral range (the server binds it again after a stop). */
export async function portLibre(): Promise<number> {
  for (let essai = 0; essai < 50; essai++) {
    const port = 20000 + Math.floor(Math.random() * 12000);
    const libre = await new Promise<boolean>((ok) => {
      const s = createServer();
      s.once('error', () => ok(false));
      s.listen(port, '127.0.0.1', () => s.close(() => ok(true)));
    });
    if (libre) return port;
  }
  throw new Error('Aucun port libre trouvé');
}

export interface DocumentTirage {
  mutations: Array<Record<string, unknown>>;
  comptes_maj: Array<Record<string, unknown>> | null;
  invitations_maj: Array<Record<string, unknown>> | null;
}

/** The main device's LAN server, driven by its six commands. */
export class ServeurLanDev {
  private constructor(private readonly hote: HoteSimule) {}

  static async lancer(): Promise<ServeurLanDev> {
    return new ServeurLanDev(await creerHoteSimule({ argumentsLan: argumentsHoteLan() }));
  }

  commande(nom: string, args: Record<string, unknown> = {}): Promise<unknown> {
    return this.hote.commandeLan(nom, args);
  }

  /** Status and pull documents travel as JSON text, as in the window. */
  async commandeJson<T = Record<string, unknown>>(nom: string, args: Record<string, unknown> = {}): Promise<T> {
    const r = await this.commande(nom, args);
    return (typeof r === 'string' ? JSON.parse(r) : r) as T;
  }

  demarrer(port: number, snapshot: unknown) {
    return this.commandeJson<{ actif: boolean; port: number }>('demarrer_serveur_wifi', { port, snapshotJson: JSON.stringify(snapshot) });
  }

  publier(snapshot: unknown) {
    return this.commandeJson('maj_snapshot_wifi', { snapshotJson: JSON.stringify(snapshot) });
  }

  /** Pulls as the main device does: what it gets is stored, so the server may forget it. */
  async tirer() {
    const tirage = await this.commandeJson<DocumentTirage>('tirer_mutations_wifi');
    const ops = tirage.mutations.map((m) => m.op_uuid).filter((op): op is string => typeof op === 'string');
    if (ops.length > 0) await this.commande('acquitter_mutations_wifi', { opUuidsJson: JSON.stringify(ops) });
    return tirage;
  }

  /** Stops sharing; resolves once the port refuses connections. */
  async arreter(port: number): Promise<void> {
    await this.commande('arreter_serveur_wifi');
    for (let i = 0; i < 200; i++) {
      const ouvert = await fetch(`http://127.0.0.1:${port}/api/wifi/info`).then(
        () => true,
        () => false,
      );
      if (!ouvert) return;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error("Le serveur Wi-Fi ne s'est pas arrêté");
  }

  fermer(): Promise<void> {
    return this.hote.fermer();
  }
}
