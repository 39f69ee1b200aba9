import { describe, expect, it, vi } from 'vitest';
import { evaluerChampsCalcules, module1 } from '../catalogue';
import { base64EnOctets } from '../../base/base64';
import type { ResultatEnregistrement } from '../../base/fichiers';
import { exporterCsv, texteCsv } from '.';

const echantillons1 = module1.exemples.map((e) => evaluerChampsCalcules(module1, e));

describe('exporterCsv', () => {
  it('saves the UTF-8 file with its name and type, not opened, and reports the line count', async () => {
    const enregistrer = vi.fn(
      async (nom: string): Promise<ResultatEnregistrement> => ({ ok: true, chemin: `/docs/${nom}`, message: `Fichier enregistré dans : /docs/${nom}` }),
    );
    const r = await exporterCsv({ module: module1, fiches: echantillons1, maintenant: new Date(2026, 11, 1), enregistrer });

    expect(enregistrer).toHaveBeenCalledTimes(1);
    const [nom, type, base64, ouvrir] = enregistrer.mock.calls[0] as unknown as [string, string, string, boolean];
    expect([nom, type, ouvrir]).toEqual(['module1-01-12-2026.csv', 'text/csv;charset=utf-8', false]);
    const octets = base64EnOctets(base64);
    expect([...octets.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(octets)).toBe(texteCsv(module1, echantillons1).slice(1));
    expect(r).toEqual({
      ok: true,
      lignes: 3,
      nomFichier: 'module1-01-12-2026.csv',
      chemin: '/docs/module1-01-12-2026.csv',
      message: '3 ligne(s) CSV exportée(s). Fichier enregistré dans : /docs/module1-01-12-2026.csv',
    });
  });

  it.each([
    ['a refused save', async () => ({ ok: false, message: "Échec d'enregistrement Windows : disque plein" })],
    ['a save that throws', async () => Promise.reject(new Error("Échec d'enregistrement Windows : disque plein"))],
  ])('reports only the save message after %s', async (_, enregistrer) => {
    const r = await exporterCsv({ module: module1, fiches: echantillons1, enregistrer });
    expect(r).toMatchObject({ ok: false, message: "Échec d'enregistrement Windows : disque plein" });
  });
});
