// Runs the real desktop program under Xvfb and drives it through WebKitWebDriver.
// Each test gets its own HOME, so storage and the Documents folder start empty.
import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { readdir, readFile, readlink } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

const executer = promisify(execFile);

/** The program under test: QUORIX_PROGRAM (set by scripts/test.sh) or build/quorix-reclamia. */
export function cheminProgramme(): string {
  return resolve(process.env.QUORIX_PROGRAM ?? 'build/quorix-reclamia');
}

async function portLibre(): Promise<number> {
  return new Promise((ok, ko) => {
    const s = createServer();
    s.once('error', ko);
    s.listen(0, '127.0.0.1', () => {
      const a = s.address();
      const port = typeof a === 'object' && a ? a.port : 0;
      s.close(() => ok(port));
    });
  });
}

const attendre = (ms: number) => new Promise((ok) => setTimeout(ok, ms));

/** A virtual display; -displayfd lets Xvfb pick a free number and tell it. */
export class AffichageVirtuel {
  private constructor(
    readonly display: string,
    private readonly processus: ChildProcess,
  ) {}

  static async demarrer(): Promise<AffichageVirtuel> {
    const processus = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1400x1000x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const numero = await new Promise<string>((ok, ko) => {
      let lu = '';
      processus.stdout!.on('data', (d: Buffer) => {
        lu += d.toString();
        if (lu.includes('\n')) ok(lu.trim());
      });
      processus.once('exit', (code) => ko(new Error(`Xvfb s'est arrêté (${code})`)));
    });
    return new AffichageVirtuel(`:${numero}`, processus);
  }

  /** Top-level window titles as the X server knows them (what a window manager would show). */
  async titresFenetres(): Promise<string[]> {
    const { stdout } = await executer('xwininfo', ['-root', '-tree', '-display', this.display]);
    return [...stdout.matchAll(/^\s+0x[0-9a-f]+ "([^"]*)"/gm)].map((m) => m[1]!);
  }

  async arreter(): Promise<void> {
    this.processus.kill();
    await attendre(50);
  }
}

/** File where the stand-in default application of a test home writes what it was asked to open. */
export const JOURNAL_OUVERTURES = 'ouvertures.txt';

/**
 * A home folder of the test's own: storage, cache and Documents all live under it. Its desktop
 * settings name a stand-in application as the default browser and PDF reader, which only writes
 * the address it receives into JOURNAL_OUVERTURES, so launches can be observed.
 */
export function nouveauDossierUtilisateur(): { home: string; supprimer(): void } {
  const home = mkdtempSync(join(tmpdir(), 'quorix-home-'));
  const applications = join(home, '.local', 'share', 'applications');
  mkdirSync(applications, { recursive: true });
  mkdirSync(join(home, '.config'), { recursive: true });
  const script = join(home, 'ouvrir-essai.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> "${join(home, JOURNAL_OUVERTURES)}"\n`);
  chmodSync(script, 0o755);
  writeFileSync(
    join(applications, 'quorix-ouvrir-essai.desktop'),
    `[Desktop Entry]\nType=Application\nName=Ouverture d'essai\nExec=${script} %u\nMimeType=x-scheme-handler/https;application/pdf;\n`,
  );
  writeFileSync(
    join(home, '.config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=quorix-ouvrir-essai.desktop\napplication/pdf=quorix-ouvrir-essai.desktop\n',
  );
  return { home, supprimer: () => rmSync(home, { recursive: true, force: true }) };
}

type Json = null | boolean | number | string | Json[] | { [cle: string]: Json };

/** One run of the program, opened by a WebDriver session. */
export class SessionProgramme {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  static async ouvrir(pilote: PiloteWebKit): Promise<SessionProgramme> {
    const reponse = await fetch(`${pilote.url}/session`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: {
            timeouts: { pageLoad: 4000, script: 30000 },
            'webkitgtk:browserOptions': { binary: cheminProgramme(), args: [] },
          },
        },
      }),
    });
    const corps = (await reponse.json()) as { value: { sessionId?: string; message?: string } };
    if (!corps.value.sessionId) throw new Error(`session WebDriver refusée : ${JSON.stringify(corps.value)}`);
    const session = new SessionProgramme(`${pilote.url}/session/${corps.value.sessionId}`, corps.value.sessionId);
    await session.attendreInterface();
    return session;
  }

  private async requete(methode: string, chemin: string, corps?: Json): Promise<Json> {
    const reponse = await fetch(`${this.base}${chemin}`, {
      method: methode,
      headers: { 'Content-Type': 'application/json' },
      body: corps === undefined ? undefined : JSON.stringify(corps),
    });
    const json = (await reponse.json()) as { value: Json };
    if (!reponse.ok) throw new Error(`WebDriver ${methode} ${chemin} : ${JSON.stringify(json.value)}`);
    return json.value;
  }

  /** Runs a function body in the page; `arguments` holds the given values. */
  executer<T = Json>(script: string, ...args: Json[]): Promise<T> {
    return this.requete('POST', '/execute/sync', { script, args }) as Promise<T>;
  }

  /** Runs an async function body in the page and returns what it resolves to. */
  executerAsync<T = Json>(corpsFonctionAsync: string, ...args: Json[]): Promise<T> {
    const script = `const fin = arguments[arguments.length - 1];
      (async (...args) => { ${corpsFonctionAsync} })(...Array.from(arguments).slice(0, -1))
        .then((v) => fin({ ok: true, v }), (e) => fin({ ok: false, e: String(e && e.message || e) }));`;
    return (this.requete('POST', '/execute/async', { script, args }) as Promise<{ ok: boolean; v: T; e: string }>).then(
      (r) => {
        if (!r.ok) throw new Error(r.e);
        return r.v;
      },
    );
  }

  async attendreInterface(): Promise<void> {
    // By time, not by tries: a loaded machine makes each try slower.
    for (const fin = Date.now() + 30_000; Date.now() < fin; ) {
      const pret = await this.executer<boolean>(
        "return document.readyState === 'complete' && !!document.querySelector('#root > *');",
      ).catch(() => false);
      if (pret) return;
      await attendre(100);
    }
    throw new Error("l'interface ne s'est pas affichée");
  }

  /**
   * Waits in the page until the selector matches and its text holds `contient` (polling every
   * 50 ms, `essais` times); returns the text.
   */
  attendreTexte(selecteur: string, contient = '', essais = 1200): Promise<string> {
    return this.executerAsync<string>(
      `
      for (let i = 0; i < args[2]; i++) {
        const el = document.querySelector(args[0]);
        if (el && el.textContent.includes(args[1])) return el.textContent;
        await new Promise((ok) => setTimeout(ok, 50));
      }
      const el = document.querySelector(args[0]);
      throw new Error('attendu : ' + args[0] + ' « ' + args[1] + ' », lu : ' + (el ? el.textContent : 'absent'));`,
      selecteur,
      contient,
      essais,
    );
  }

  /** Types into a field the way the page sees typing: the value set, then these events. */
  async saisir(selecteur: string, valeur: string, evenements: string[] = ['input']): Promise<void> {
    await this.executer(
      `const el = document.querySelector(arguments[0]);
       el.value = arguments[1];
       for (const type of arguments[2]) el.dispatchEvent(new Event(type, { bubbles: true }));
       return null;`,
      selecteur,
      valeur,
      evenements,
    );
  }

  async trouver(selecteur: string): Promise<string> {
    const r = (await this.requete('POST', '/element', { using: 'css selector', value: selecteur })) as Record<string, string>;
    return Object.values(r)[0]!;
  }

  async cliquer(element: string): Promise<void> {
    await this.requete('POST', `/element/${element}/click`, {});
  }

  rectangleFenetre(): Promise<{ x: number; y: number; width: number; height: number }> {
    return this.requete('GET', '/window/rect') as Promise<never>;
  }

  async redimensionner(width: number, height: number): Promise<void> {
    await this.requete('POST', '/window/rect', { width, height });
  }

  capture(): Promise<string> {
    return this.requete('GET', '/screenshot') as Promise<string>;
  }

  /** Closes the window the way the user would. */
  async fermerFenetre(): Promise<void> {
    await this.requete('DELETE', '/window').catch(() => undefined);
  }

  /** Ends the session (and the program, if it still runs). */
  async fermer(): Promise<void> {
    await this.requete('DELETE', '').catch(() => undefined);
  }
}

/** WebKitWebDriver on a loopback port, passing its environment to the program it starts. */
export class PiloteWebKit {
  private constructor(
    readonly url: string,
    private readonly processus: ChildProcess,
  ) {}

  static async demarrer(env: NodeJS.ProcessEnv): Promise<PiloteWebKit> {
    const port = await portLibre();
    const processus = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      stdio: ['ignore', 'ignore', process.env.QUORIX_TRACE_PILOTE ? 'inherit' : 'ignore'],
    });
    const url = `http://127.0.0.1:${port}`;
    for (const fin = Date.now() + 20_000; Date.now() < fin; ) {
      try {
        if ((await fetch(`${url}/status`)).ok) return new PiloteWebKit(url, processus);
      } catch {
        /* not listening yet */
      }
      await attendre(50);
    }
    processus.kill();
    throw new Error('WebKitWebDriver ne répond pas');
  }

  async arreter(): Promise<void> {
    this.processus.kill();
    await attendre(50);
  }
}

/** The environment of a program run: its own HOME and display, automation allowed. */
export function environnementProgramme(home: string, display: string): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: home,
    DISPLAY: display,
    QUORIX_AUTOMATION: '1',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    NO_AT_BRIDGE: '1',
  };
  for (const cle of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'LOCALAPPDATA', 'WAYLAND_DISPLAY']) delete env[cle];
  return env;
}

/** Everything one test needs: a display, a home, a driver; `lancer` starts one run of the program. */
export class Banc {
  private constructor(
    readonly affichage: AffichageVirtuel,
    readonly pilote: PiloteWebKit,
    readonly home: string,
    private readonly nettoyer: () => void,
  ) {}

  /** `envSupplementaire`: test-only settings the program honours under automation. */
  static async preparer(envSupplementaire: NodeJS.ProcessEnv = {}): Promise<Banc> {
    const affichage = await AffichageVirtuel.demarrer();
    const dossier = nouveauDossierUtilisateur();
    const pilote = await PiloteWebKit.demarrer({ ...environnementProgramme(dossier.home, affichage.display), ...envSupplementaire });
    return new Banc(affichage, pilote, dossier.home, dossier.supprimer);
  }

  lancer(): Promise<SessionProgramme> {
    return SessionProgramme.ouvrir(this.pilote);
  }

  async liberer(): Promise<void> {
    await this.pilote.arreter();
    await this.affichage.arreter();
    this.nettoyer();
  }
}

/** PIDs of program runs whose HOME is the given folder (other tests may run the same binary). */
export async function processusProgramme(home: string): Promise<number[]> {
  const programme = cheminProgramme();
  const trouves: number[] = [];
  for (const entree of await readdir('/proc')) {
    if (!/^\d+$/.test(entree)) continue;
    try {
      if ((await readlink(`/proc/${entree}/exe`)) !== programme) continue;
      const env = (await readFile(`/proc/${entree}/environ`, 'utf8')).split('\0');
      if (env.includes(`HOME=${home}`)) trouves.push(Number(entree));
    } catch {
      /* process gone or not ours */
    }
  }
  return trouves;
}
