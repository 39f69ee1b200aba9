// Records written straight into the built interface's database, as if typed earlier: the
// dashboard, the documents and the benchmarks start from known data without driving forms.
import type { Page } from 'playwright-core';
import { NOM_BASE } from './application.test-util';

let suivant = 1;

/** A stored record of `table` with its metadata, from its field values. */
export function ficheStockee(valeurs: Record<string, unknown>, autres: Record<string, unknown> = {}): Record<string, unknown> {
  const n = suivant++;
  return {
    id: `10000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
    est_exemple: false,
    est_formation: false,
    version_enregistrement: 1,
    cree_le: '2026-01-01T00:00:00.000Z',
    modifie_le: `2026-01-01T00:00:${String(n % 60).padStart(2, '0')}.000Z`,
    ...valeurs,
    ...autres,
  };
}

/** Puts the records into their stores; call once the interface has opened its database (the wizard shows). */
export async function injecterFiches(page: Page, parTable: Record<string, Record<string, unknown>[]>): Promise<void> {
  await page.evaluate(
    ([nom, tables]) =>
      new Promise<void>((ok, ko) => {
        const req = indexedDB.open(nom as string);
        req.onerror = () => ko(req.error);
        req.onsuccess = () => {
          const noms = Object.keys(tables as object);
          const tx = req.result.transaction(noms, 'readwrite');
          for (const t of noms) for (const f of (tables as Record<string, object[]>)[t]!) tx.objectStore(t).put(f);
          tx.oncomplete = () => {
            req.result.close();
            ok();
          };
          tx.onerror = () => ko(tx.error);
        };
      }),
    [NOM_BASE, parTable] as const,
  );
}
