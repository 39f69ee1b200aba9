// The LAN server of a main device for browser tests: a quorix-lan-dev process driven by its JSON
// lines, with its state file in a temporary folder, on a loopback port. Chromium reaches it as a
// phone would, at http://quorix-lan.test:PORT/ mapped to 127.0.0.1 (a plain-http page).
import { spawn, spawnSync, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

/** The host name a collaborator's browser uses in tests; resolved to 127.0.0.1 by Chromium. */
export const HOTE_LAN_TEST = 'quorix-lan.test';
export const REGLE_RESOLUTION_LAN = `--host-resolver-rules=MAP ${HOTE_LAN_TEST} 127.0.0.1`;

/** The program: QUORIX_LAN_DEV, else the build beside the interface under test. */
export function binaireLanDev(): string {
  return resolve(process.env.QUORIX_LAN_DEV ?? 'build/quorix-lan-dev');
}

/** Passes the allowed host name only to a server that knows the option (it checks Host headers). */
function argumentsHote(binaire: string): string[] {
  const aide = spawnSync(binaire, ['--help'], { encoding: 'utf8' });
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

type Reponse = { ok: true; resultat: unknown } | { ok: false; erreur: string };

export class ServeurLanDev {
  private readonly processus: ChildProcessWithoutNullStreams;
  private readonly attente: Array<(r: Reponse) => void> = [];
  private readonly dossier: string;

  private constructor(binaire: string) {
    this.dossier = mkdtempSync(join(tmpdir(), 'quorix-lan-'));
    this.processus = spawn(binaire, argumentsHote(binaire), { env: { ...process.env, LOCALAPPDATA: this.dossier } });
    createInterface({ input: this.processus.stdout }).on('line', (ligne) => this.attente.shift()?.(JSON.parse(ligne) as Reponse));
  }

  static lancer(binaire = binaireLanDev()): ServeurLanDev {
    return new ServeurLanDev(binaire);
  }

  /** Runs one host command; rejects with the server's French error. */
  commande<T = unknown>(nom: string, args: Record<string, unknown> = {}): Promise<T> {
    return new Promise<T>((ok, ko) => {
      this.attente.push((r) => (r.ok ? ok(r.resultat as T) : ko(new Error(r.erreur))));
      this.processus.stdin.write(JSON.stringify({ commande: nom, args }) + '\n');
    });
  }

  /** Status and pull documents travel as JSON text, as in the window. */
  async commandeJson<T = Record<string, unknown>>(nom: string, args: Record<string, unknown> = {}): Promise<T> {
    const r = await this.commande<unknown>(nom, args);
    return (typeof r === 'string' ? JSON.parse(r) : r) as T;
  }

  demarrer(port: number, snapshot: unknown) {
    return this.commandeJson<{ actif: boolean; port: number }>('demarrer_serveur_wifi', { port, snapshotJson: JSON.stringify(snapshot) });
  }

  publier(snapshot: unknown) {
    return this.commandeJson('maj_snapshot_wifi', { snapshotJson: JSON.stringify(snapshot) });
  }

  tirer() {
    return this.commandeJson<{ mutations: Array<Record<string, unknown>>; comptes_maj: Array<Record<string, unknown>> | null; invitations_maj: Array<Record<string, unknown>> | null }>('tirer_mutations_wifi');
  }

  /** Stops the server; resolves once its port refuses connections. */
  async arreter(port: number): Promise<void> {
    await this.commande('arreter_serveur_wifi');
    for (let i = 0; i < 100; i++) {
      const ouvert = await fetch(`http://127.0.0.1:${port}/api/wifi/info`).then(
        () => true,
        () => false,
      );
      if (!ouvert) return;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('Le serveur Wi-Fi ne s’est pas arrêté');
  }

  async fermer(): Promise<void> {
    const fin = new Promise((ok) => this.processus.once('exit', ok));
    this.processus.stdin.end();
    await fin;
    rmSync(this.dossier, { recursive: true, force: true });
  }
}
