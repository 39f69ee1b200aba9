// The shared set-up of the browser tests: one Chromium for the file and, as the test needs, the
// built interface on a static server (a main device without host) or a component harness
// served by Vite. Each file calls `utiliserBanc` once at its top level.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { lancerChromium } from './chromium.test-util';
import { demarrerHarnais } from './harnais-vite.test-util';
import { servirDossier } from './serveur-statique.test-util';

export interface OptionsBanc {
  /** A harness folder to serve with Vite instead of the built interface. */
  harnais?: string;
  /** Host names besides 127.0.0.1 the harness may be reached by. */
  hotesAutorises?: string[];
  /** Host names Chromium maps to 127.0.0.1 (`--host-resolver-rules`), e.g. a phone's LAN name. */
  hotesLocaux?: string[];
}

export interface Banc {
  /** The served page's address. */
  readonly url: string;
  readonly navigateur: Browser;
}

export function utiliserBanc(options: OptionsBanc = {}): Banc {
  let url = '';
  let navigateur: Browser | undefined;
  let fermer: () => Promise<void> = async () => undefined;
  const hotesLocaux = options.hotesLocaux ?? [];
  beforeAll(async () => {
    const serveur = options.harnais
      ? demarrerHarnais(options.harnais, { hotesAutorises: options.hotesAutorises ?? hotesLocaux })
      : servirDossier();
    const args = hotesLocaux.length ? [`--host-resolver-rules=${hotesLocaux.map((h) => `MAP ${h} 127.0.0.1`).join(', ')}`] : [];
    const [s, n] = await Promise.all([serveur, lancerChromium({ argsSupplementaires: args })]);
    url = s.url;
    navigateur = n;
    fermer = s.fermer;
  });
  afterAll(async () => {
    await navigateur?.close();
    await fermer();
  });
  return {
    get url() {
      return url;
    },
    get navigateur() {
      if (!navigateur) throw new Error('Chromium is not started yet (use the bench inside a test or hook).');
      return navigateur;
    },
  };
}
