// A Vite dev server on 127.0.0.1 for component tests: a harness folder holds an index.html and
// an entry that mounts the component under test with the real modules of ui/.
import { createServer, type ViteDevServer } from 'vite';
import { resolve } from 'node:path';

export interface HarnaisVite {
  url: string;
  fermer(): Promise<void>;
}

export async function demarrerHarnais(dossierHarnais: string): Promise<HarnaisVite> {
  const serveur: ViteDevServer = await createServer({
    configFile: false,
    root: resolve(dossierHarnais),
    logLevel: 'error',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    server: { host: '127.0.0.1', port: 0, strictPort: false, fs: { allow: [resolve('.')] } },
  });
  await serveur.listen();
  const adresse = serveur.httpServer?.address();
  const port = typeof adresse === 'object' && adresse ? adresse.port : 0;
  return { url: `http://127.0.0.1:${port}/`, fermer: () => serveur.close() };
}
