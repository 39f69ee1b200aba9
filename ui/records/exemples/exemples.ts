// Sample records: three per module from the catalogue, put straight into the module stores (no
// per-record journal entry, no tombstone) and erased without touching records users entered.
import { CATALOGUE, evaluerChampsCalcules, type DefinitionModule } from '../catalogue';
import { lireEtEcrire, type EcritureFiche, type FicheModule, type TableModule } from '../db';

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

const tables = (): TableModule[] => CATALOGUE.map((m) => m.table as TableModule);

/**
 * Creates the samples missing from every module (an id already taken, by a sample or by a
 * sample a user edited into a real record, is skipped) and journals one "GENERATION_EXEMPLES"
 * entry, also when nothing was created. Returns the number created. All in one transaction:
 * a failure leaves neither records nor entry behind.
 */
export function genererExemples(utilisateur: string): Promise<number> {
  const maintenant = new Date().toISOString();
  return lireEtEcrire(tables(), async (l) => {
    const ecrire: EcritureFiche[] = [];
    for (const module of CATALOGUE) {
      const table = module.table as TableModule;
      const fiches = fichesExemples(module, maintenant);
      const presentes = await Promise.all(fiches.map((f) => l.fiche(table, f.id)));
      // No tombstone change: samples are not data that other devices hold.
      for (const [i, fiche] of fiches.entries()) if (!presentes[i]) ecrire.push({ table, fiche, garderTombstone: true });
    }
    return {
      ecrire,
      journal: [{ utilisateur, action: ACTION_GENERATION, cible: CIBLE_EXEMPLES, details: `nb=${ecrire.length}` }],
      resultat: ecrire.length,
    };
  });
}

/**
 * A sample as generation put it, never written since: flagged, its generated operation and its
 * first version. A record someone saved (here, on a phone, through a conflict) has another
 * operation or version, even when its flag says sample: it holds somebody's work.
 */
export function estExempleIntact(f: FicheModule): boolean {
  return f.est_exemple === true && f.op_uuid === `op-${f.id}` && f.version_enregistrement === 1;
}

/**
 * Deletes every untouched sample (`estExempleIntact`), in every module, and journals one
 * "EFFACEMENT_EXEMPLES" entry. No tombstone: samples never left this device as real data.
 * Returns the number deleted.
 */
export function effacerExemples(utilisateur: string): Promise<number> {
  return lireEtEcrire(tables(), async (l) => {
    const listes = await Promise.all(tables().map((table) => l.fiches(table)));
    const supprimer = tables().flatMap((table, i) => listes[i]!.filter(estExempleIntact).map((f) => ({ table, id: f.id })));
    return {
      supprimer,
      journal: [{ utilisateur, action: ACTION_EFFACEMENT, cible: CIBLE_EXEMPLES, details: `nb=${supprimer.length}` }],
      resultat: supprimer.length,
    };
  });
}

/** Settings screen message after a generation. */
export const texteExemplesCrees = (nombre: number): string => `${nombre} exemples créés.`;

/** Settings screen message after an erasure. */
export const texteExemplesSupprimes = (nombre: number): string =>
  `${nombre} exemples supprimés (vos fiches réelles sont préservées).`;
