// Rendering a definition as PDF base64 in a worker (one, kept for the page's life), or on the
// page's thread where no worker can run (then the same result, only slower to the eye).
import type { DefinitionDocument } from '../types';
import { genererPdfBase64 } from './moteur';
import type { DemandeRendu, ReponseRendu } from './pdf.worker';

let travailleur: Worker | null | undefined;
let suivant = 0;
const attentes = new Map<number, { ok(b: string): void; ko(e: Error): void; def: DefinitionDocument }>();

function abandonnerTravailleur() {
  travailleur?.terminate();
  travailleur = null;
  // Whatever was waiting is rendered on the page instead.
  for (const [id, a] of attentes) {
    attentes.delete(id);
    genererPdfBase64(a.def).then(a.ok, a.ko);
  }
}

function obtenirTravailleur(): Worker | null {
  if (travailleur !== undefined) return travailleur;
  if (typeof Worker === 'undefined') return (travailleur = null);
  try {
    const w = new Worker(new URL('./pdf.worker.ts', import.meta.url), { type: 'module' });
    w.onmessage = (e: MessageEvent<ReponseRendu>) => {
      const a = attentes.get(e.data.id);
      if (!a) return;
      attentes.delete(e.data.id);
      if (e.data.ok) a.ok(e.data.base64);
      else a.ko(new Error(e.data.message));
    };
    // A worker that cannot load (blocked script, missing file) reports here.
    w.onerror = (e) => {
      e.preventDefault();
      abandonnerTravailleur();
    };
    travailleur = w;
  } catch {
    travailleur = null;
  }
  return travailleur;
}

export function genererPdfBase64HorsPage(def: DefinitionDocument): Promise<string> {
  const w = obtenirTravailleur();
  if (!w) return genererPdfBase64(def);
  return new Promise((ok, ko) => {
    const id = ++suivant;
    attentes.set(id, { ok, ko, def });
    try {
      w.postMessage({ id, def } satisfies DemandeRendu);
    } catch {
      // A value the worker cannot receive: rendered here.
      attentes.delete(id);
      genererPdfBase64(def).then(ok, ko);
    }
  });
}
