// Serves a built interface on 127.0.0.1 the way a main device without host sees it: unknown
// paths fall back to index.html, like the host's scheme handler.
import { createServer, type Server } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

export interface ServeurStatique {
  url: string;
  fermer(): Promise<void>;
}

/** The build to serve: QUORIX_DIST (set by scripts/test.sh) or build/dist. */
export function dossierDist(): string {
  return resolve(process.env.QUORIX_DIST ?? 'build/dist');
}

async function fichierExistant(chemin: string): Promise<boolean> {
  try {
    return (await stat(chemin)).isFile();
  } catch {
    return false;
  }
}

export async function servirDossier(racine: string = dossierDist()): Promise<ServeurStatique> {
  const serveur: Server = createServer(async (req, res) => {
    const chemin = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    let fichier = normalize(join(racine, chemin));
    if (!fichier.startsWith(racine) || !(await fichierExistant(fichier))) fichier = join(racine, 'index.html');
    const corps = await readFile(fichier);
    res.writeHead(200, { 'Content-Type': TYPES[extname(fichier)] ?? 'application/octet-stream' });
    res.end(corps);
  });
  await new Promise<void>((ok) => serveur.listen(0, '127.0.0.1', ok));
  const adresse = serveur.address();
  const port = typeof adresse === 'object' && adresse ? adresse.port : 0;
  return {
    url: `http://127.0.0.1:${port}/`,
    fermer: () => new Promise((ok) => serveur.close(() => ok())),
  };
}
