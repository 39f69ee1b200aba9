// A Vite dev server on 127.0.0.1 for component tests: a harness folder holds an index.html and
// an entry that mounts the component under test with the real modules of ui/.
import { createServer, type ViteDevServer } from 'vite';
import { resolve } from 'node:path';

export interface HarnaisVite {
  url: string;
  fermer(): Promise<void>;
}

export interface OptionsHarnais {
  /** Host names besides 127.0.0.1 the page may be reached by (e.g. one mapped by --host-resolver-rules). */
  hotesAutorises?: string[];
}

export async function demarrerHarnais(dossierHarnais: string, options: OptionsHarnais = {}): Promise<HarnaisVite> {
  const serveur: ViteDevServer = await createServer({
    configFile: false,
    root: resolve(dossierHarnais),
    logLevel: 'error',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    server: {
      host: '127.0.0.1',
      port: 0,
      strictPort: false,
      fs: { allow: [resolve('.')] },
      allowedHosts: options.hotesAutorises ?? [],
    },
  });
  await serveur.listen();
  const adresse = serveur.httpServer?.address();
  const port = typeof adresse === 'object' && adresse ? adresse.port : 0;
  return { url: `http://127.0.0.1:${port}/`, fermer: () => serveur.close() };
}
