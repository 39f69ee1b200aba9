// Sample records: three per module from the catalogue, put straight into the module stores (no
// per-record journal entry, no tombstone) and erased without touching records users entered.
import { CATALOGUE, evaluerChampsCalcules, type DefinitionModule } from '../catalogue';
import { executerTransaction } from '../db/connexion';
import { attendre } from '../db/requetes';
import type { FicheModule } from '../db/types';
import { ajouterJournalDans } from '../journal/journal';

export const ACTION_GENERATION = 'GENERATION_EXEMPLES';
export const ACTION_EFFACEMENT = 'EFFACEMENT_EXEMPLES';
export const CIBLE_EXEMPLES = 'tous_modules';

/** Id of a module's n-th sample (n from 1): stable, so a second generation finds it taken. */
export function idExemple(module: DefinitionModule, n: number): string {
  return `ex-${module.id}-${n}`;
}

/** The module's sample records as stored, computed fields evaluated, stamped with `maintenant`. */
export function fichesExemples(module: DefinitionModule, maintenant: string): FicheModule[] {
  return module.exemples.map((valeurs, i) => {
    const id = idExemple(module, i + 1);
    return {
      ...evaluerChampsCalcules(module, valeurs),
      id,
      op_uuid: `op-${id}`,
      version_enregistrement: 1,
      cree_le: maintenant,
      modifie_le: maintenant,
      est_exemple: true,
      est_formation: false,
    };
  });
}

const tables = (): string[] => CATALOGUE.map((m) => m.table);

/**
 * Creates the samples missing from every module (an id already taken, by a sample or by a
 * sample a user edited into a real record, is skipped) and journals one "GENERATION_EXEMPLES"
 * entry, also when nothing was created. Returns the number created. All in one transaction:
 * a failure leaves neither records nor entry behind.
 */
export function genererExemples(utilisateur: string): Promise<number> {
  const maintenant = new Date().toISOString();
  return executerTransaction([...tables(), 'journal'], 'readwrite', async (tx) => {
    let crees = 0;
    for (const module of CATALOGUE) {
      const store = tx.objectStore(module.table);
      const fiches = fichesExemples(module, maintenant);
      const presents = await Promise.all(fiches.map((f) => attendre(store.count(f.id))));
      const manquantes = fiches.filter((_, i) => presents[i] === 0);
      await Promise.all(manquantes.map((f) => attendre(store.put(f))));
      crees += manquantes.length;
    }
    await ajouterJournalDans(tx, utilisateur, ACTION_GENERATION, CIBLE_EXEMPLES, `nb=${crees}`);
    return crees;
  });
}

/**
 * Deletes every record whose `est_exemple` is exactly true, in every module, and journals one
 * "EFFACEMENT_EXEMPLES" entry. No tombstone: samples never left this device as real data.
 * Returns the number deleted.
 */
export function effacerExemples(utilisateur: string): Promise<number> {
  return executerTransaction([...tables(), 'journal'], 'readwrite', async (tx) => {
    let supprimes = 0;
    for (const module of CATALOGUE) {
      const store = tx.objectStore(module.table);
      const fiches = (await attendre(store.getAll())) as Record<string, unknown>[];
      const ids = fiches.filter((f) => f.est_exemple === true).map((f) => f.id as IDBValidKey);
      await Promise.all(ids.map((id) => attendre(store.delete(id))));
      supprimes += ids.length;
    }
    await ajouterJournalDans(tx, utilisateur, ACTION_EFFACEMENT, CIBLE_EXEMPLES, `nb=${supprimes}`);
    return supprimes;
  });
}

/** Settings screen message after a generation. */
export const texteExemplesCrees = (nombre: number): string => `${nombre} exemples créés.`;

/** Settings screen message after an erasure. */
export const texteExemplesSupprimes = (nombre: number): string =>
  `${nombre} exemples supprimés (vos fiches réelles sont préservées).`;
