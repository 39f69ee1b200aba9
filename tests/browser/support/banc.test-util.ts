// The shared set-up of the browser tests and benchmarks: one Chromium and, as the work needs, the
// built interface on a static server (a main device without host), a component harness served by
// Vite, or another built folder. Each test file calls `utiliserBanc` once at its top level; a
// benchmark opens its bench with `ouvrirBanc` (through bench/banc.ts).
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { lancerChromium } from './chromium.test-util';
import { demarrerHarnais } from './harnais-vite.test-util';
import { servirDossier } from './serveur-statique.test-util';

export interface OptionsBanc {
  /** A harness folder to serve with Vite instead of the built interface. */
  harnais?: string;
  /** A built folder to serve instead of the built interface. */
  dossier?: string;
  /** Chromium alone: the page comes from elsewhere (the LAN server, for instance). */
  sansPage?: boolean;
  /** Host names besides 127.0.0.1 the harness may be reached by. */
  hotesAutorises?: string[];
  /** Host names Chromium maps to 127.0.0.1 (`--host-resolver-rules`), e.g. a phone's LAN name. */
  hotesLocaux?: string[];
}

export interface Banc {
  /** The served page's address ('' without a page). */
  readonly url: string;
  readonly navigateur: Browser;
}

export interface BancOuvert extends Banc {
  fermer(): Promise<void>;
}

/** Starts the page's server and Chromium side by side. */
export async function ouvrirBanc(options: OptionsBanc = {}): Promise<BancOuvert> {
  const hotesLocaux = options.hotesLocaux ?? [];
  const serveur = options.sansPage
    ? Promise.resolve({ url: '', fermer: async () => undefined })
    : options.harnais
      ? demarrerHarnais(options.harnais, { hotesAutorises: options.hotesAutorises ?? hotesLocaux })
      : servirDossier(options.dossier);
  const args = hotesLocaux.length ? [`--host-resolver-rules=${hotesLocaux.map((h) => `MAP ${h} 127.0.0.1`).join(', ')}`] : [];
  const [s, navigateur] = await Promise.all([serveur, lancerChromium({ argsSupplementaires: args })]);
  return {
    url: s.url,
    navigateur,
    async fermer() {
      await navigateur.close();
      await s.fermer();
    },
  };
}

export function utiliserBanc(options: OptionsBanc = {}): Banc {
  let banc: BancOuvert | undefined;
  beforeAll(async () => {
    banc = await ouvrirBanc(options);
  });
  afterAll(async () => {
    await banc?.fermer();
  });
  return {
    get url() {
      return banc?.url ?? '';
    },
    get navigateur() {
      if (!banc) throw new Error('Chromium is not started yet (use the bench inside a test or hook).');
      return banc.navigateur;
    },
  };
}
