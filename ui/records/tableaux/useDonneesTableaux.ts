// The records the home charts read: the main device's database, or the main device's snapshot on
// a collaborator device. Practice records never count. Reloaded when `version` changes.
import { useEffect, useState } from 'preact/hooks';
import { module1, module3, module5 } from '../catalogue';
import { fichesExternes, fichesLocales } from '../espace/chargement';

export interface FichesTableaux {
  campagnes: unknown[];
  stocks: unknown[];
  caisse: unknown[];
}

export async function chargerFichesTableaux(tables?: Readonly<Record<string, unknown>>): Promise<FichesTableaux> {
  const lire = (table: string) => (tables ? Promise.resolve(fichesExternes(tables, table)) : fichesLocales(table, false).catch(() => []));
  const [campagnes, stocks, caisse] = await Promise.all([lire(module1.table), lire(module3.table), lire(module5.table)]);
  return { campagnes, stocks, caisse };
}

export function useDonneesTableaux(tables: Readonly<Record<string, unknown>> | undefined, version: unknown): FichesTableaux | null {
  const [fiches, setFiches] = useState<FichesTableaux | null>(null);
  useEffect(() => {
    let actuel = true;
    void chargerFichesTableaux(tables).then((f) => {
      if (actuel) setFiches(f);
    });
    return () => {
      actuel = false;
    };
  }, [tables, version]);
  return fiches;
}
