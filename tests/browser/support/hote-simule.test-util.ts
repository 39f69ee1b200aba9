// A scripted stand-in for the desktop program's bridge, so Chromium can play the main device:
// `window.quorixHote.invoke` is installed before the page's scripts (as the real window does),
// the LAN commands go to a `quorix-lan-dev` process (the real LAN server and its commands),
// saved files land in a temporary Documents folder, and external links are only recorded.
// Failures reject the page's promise with the French text, as the real bridge does.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import type { Browser, BrowserContext, Page } from 'playwright-core';

const COMMANDES_LAN = new Set([
  'demarrer_serveur_wifi',
  'arreter_serveur_wifi',
  'etat_serveur_wifi',
  'maj_snapshot_wifi',
  'appliquer_changements_wifi',
  'tirer_mutations_wifi',
  'acquitter_mutations_wifi',
  'revoquer_session_wifi',
]);

export interface AppelHote {
  commande: string;
  args: Record<string, unknown>;
}

export interface OptionsHoteSimule {
  /** The LAN tool; QUORIX_LAN_DEV or build/quorix-lan-dev unless told. */
  programmeLan?: string;
  /** Extra arguments of the LAN tool (e.g. allowed host names). */
  argumentsLan?: string[];
}

export interface HoteSimule {
  /** The temporary folder that plays the user's Documents folder. */
  readonly documents: string;
  /** Every call, in order. */
  readonly appels: readonly AppelHote[];
  /** Addresses that `ouvrir_url_externe` accepted. */
  readonly urlsOuvertes: readonly string[];
  /** Installs the bridge in a browser context (before any of its pages loads). */
  installer(contexte: BrowserContext): Promise<void>;
  /** A new context of that size with the bridge installed, and a page opened at `url`. */
  ouvrirPage(navigateur: Browser, url: string, largeur?: number, hauteur?: number): Promise<{ contexte: BrowserContext; page: Page }>;
  /** The bytes of a saved file, by the name the application folder holds. */
  lireFichier(nom: string): Promise<Buffer>;
  /** Sends one command straight to the LAN tool (as the window would). */
  commandeLan(commande: string, args?: Record<string, unknown>): Promise<unknown>;
  /**
   * Kills the LAN tool as a crash of the program would (its state file stays); the next LAN
   * command starts a new one on the same data folder.
   */
  tuerOutilLan(): Promise<void>;
  fermer(): Promise<void>;
}

const LIENS = JSON.parse(await readFile(resolve('config/app.json'), 'utf8')).links as {
  whatsappPrefix: string;
  publisherPrefixes: string[];
};

/** The host's name cleaning: ASCII letters, digits, space, "_", "-", "."; trimmed; no edge dots. */
export function nettoyerNom(nom: unknown, defaut: string): string {
  const texte = typeof nom === 'string' ? nom : '';
  const r = [...texte]
    .map((c) => (/^[A-Za-z0-9 _.-]$/.test(c) ? c : '_'))
    .join('')
    .trim()
    .replace(/^\.+|\.+$/g, '');
  return r === '' || r === '..' ? defaut : r;
}

function decoderBase64(texte: unknown): Buffer {
  const propre = String(texte ?? '').replace(/[ \t\n\f\r]/g, '').split('=')[0]!;
  if (!/^[A-Za-z0-9+/]*$/.test(propre)) throw new Error('Caractère base64 invalide');
  return Buffer.from(propre, 'base64');
}

/** One `quorix-lan-dev` process, started at the first LAN command; one line per command. */
class OutilLan {
  private processus: ChildProcessWithoutNullStreams | null = null;
  private attentes: ((ligne: string) => void)[] = [];
  private file: Promise<unknown> = Promise.resolve();

  constructor(
    private readonly programme: string,
    private readonly args: string[],
    private readonly donnees: string,
  ) {}

  private demarrer(): ChildProcessWithoutNullStreams {
    if (this.processus) return this.processus;
    const p = spawn(this.programme, this.args, { env: { ...process.env, LOCALAPPDATA: this.donnees } });
    createInterface({ input: p.stdout }).on('line', (ligne) => this.attentes.shift()?.(ligne));
    p.on('exit', () => {
      for (const a of this.attentes.splice(0)) a(JSON.stringify({ ok: false, erreur: 'Outil LAN arrêté.' }));
      this.processus = null;
    });
    // A command written while the process is being killed meets a closed pipe: its 'exit' above
    // answers the waiting command; the write error itself must not end the test run.
    p.stdin.on('error', () => undefined);
    this.processus = p;
    return p;
  }

  /** Commands go one at a time, as on the window's main thread. */
  envoyer(commande: string, args: Record<string, unknown>): Promise<unknown> {
    const suite = this.file.then(
      () =>
        new Promise<unknown>((ok, ko) => {
          const p = this.demarrer();
          this.attentes.push((ligne) => {
            const r = JSON.parse(ligne) as { ok: boolean; resultat?: unknown; erreur?: string };
            if (r.ok) ok(r.resultat ?? null);
            else ko(new Error(r.erreur ?? 'Erreur inconnue'));
          });
          p.stdin.write(JSON.stringify({ commande, args }) + '\n');
        }),
    );
    this.file = suite.catch(() => undefined);
    return suite;
  }

  async arreter(): Promise<void> {
    const p = this.processus;
    if (!p) return;
    const fin = new Promise((ok) => p.once('exit', ok));
    p.stdin.end();
    await fin;
  }

  /** Ends the process at once, as a crash would: nothing it holds in memory survives, only its files. */
  async tuer(): Promise<void> {
    const p = this.processus;
    if (!p) return;
    const fin = new Promise((ok) => p.once('exit', ok));
    p.kill('SIGKILL');
    await fin;
  }
}

export async function creerHoteSimule(options: OptionsHoteSimule = {}): Promise<HoteSimule> {
  const racine = await mkdtemp(join(tmpdir(), 'quorix-hote-'));
  const documents = join(racine, 'Documents');
  await mkdir(documents);
  const appels: AppelHote[] = [];
  const urlsOuvertes: string[] = [];
  let dernierDossier = 'QUORIX';
  const lan = new OutilLan(
    resolve(options.programmeLan ?? process.env.QUORIX_LAN_DEV ?? 'build/quorix-lan-dev'),
    options.argumentsLan ?? [],
    join(racine, 'donnees'),
  );

  async function executer(commande: string, args: Record<string, unknown>): Promise<unknown> {
    if (commande === 'enregistrer_fichier_local') {
      // A save is recorded once its file is written (or has failed), so a test that sees the
      // call can read the file.
      try {
        const octets = decoderBase64(args.contenuBase64);
        dernierDossier = nettoyerNom(args.dossierApp, 'QUORIX');
        const dossier = join(documents, dernierDossier);
        await mkdir(dossier, { recursive: true });
        const chemin = join(dossier, nettoyerNom(args.nomFichier, 'document-quorix.pdf'));
        await writeFile(chemin, octets);
        return chemin;
      } finally {
        appels.push({ commande, args });
      }
    }
    appels.push({ commande, args });
    if (COMMANDES_LAN.has(commande)) return lan.envoyer(commande, args);
    if (commande === 'ouvrir_url_externe') {
      const url = String(args.url ?? '');
      const permis = [LIENS.whatsappPrefix, ...LIENS.publisherPrefixes].some((p) => url.startsWith(p));
      if (!permis) throw new Error("Seule l'ouverture volontaire de WhatsApp ou des Pass officiels QUORIX est autorisée.");
      urlsOuvertes.push(url);
      return null;
    }
    throw new Error(`Commande inconnue : ${commande}`);
  }

  const hote: HoteSimule = {
    documents,
    appels,
    urlsOuvertes,
    async ouvrirPage(navigateur, url, largeur = 1280, hauteur = 900) {
      const contexte = await navigateur.newContext({ viewport: { width: largeur, height: hauteur } });
      await hote.installer(contexte);
      const page = await contexte.newPage();
      await page.goto(url);
      return { contexte, page };
    },
    async installer(contexte) {
      await contexte.exposeBinding('__quorixHoteSimule', async (_source, commande: string, args: Record<string, unknown>) => {
        try {
          return { ok: true, resultat: await executer(commande, args ?? {}) };
        } catch (e) {
          return { ok: false, erreur: e instanceof Error ? e.message : String(e) };
        }
      });
      await contexte.addInitScript(() => {
        type Reponse = { ok: boolean; resultat?: unknown; erreur?: string };
        const appeler = (window as unknown as { __quorixHoteSimule: (c: string, a: unknown) => Promise<Reponse> }).__quorixHoteSimule;
        const invoke = async (commande: string, args?: unknown) => {
          const r = await appeler(commande, args ?? {});
          if (!r.ok) throw new Error(r.erreur);
          return r.resultat;
        };
        Object.defineProperty(window, 'quorixHote', { value: Object.freeze({ invoke }), writable: false, configurable: false });
      });
    },
    lireFichier: (nom) => readFile(join(documents, dernierDossier, nom)),
    commandeLan: (commande, args = {}) => lan.envoyer(commande, args),
    tuerOutilLan: () => lan.tuer(),
    async fermer() {
      await lan.arreter();
      await rm(racine, { recursive: true, force: true });
    },
  };
  return hote;
}
