// An import's records written in one batch: every new record and every update of a record
// already there, stamped and journalled, commit together or not at all. An update is refused
// (nothing written) when its record changed after the preview the user confirmed.
import { estampillerFiche } from './estampille';
import { ErreurVersionDepassee, estLaBase, type BaseEcriture } from './fiches';
import type { OrigineEcriture } from './flux';
import { ErreurTable, lireEtEcrire, type EcritureFiche, type DemandeJournal } from './lot';
import { estTableModule } from './schema';
import type { FichePartielle } from './types';

export interface FicheImportee {
  /** The record's values; an update carries the stored record's id. */
  fiche: FichePartielle;
  /** For an update: the version the preview showed (its operation names it exactly). */
  base?: BaseEcriture;
}

export interface ResultatLotImporte {
  creees: number;
  modifiees: number;
}

/** Writes all the records of one import in one transaction; rejects, writing nothing, on any failure. */
export async function ecrireFichesImportees(
  table: string,
  fiches: readonly FicheImportee[],
  utilisateur: string,
  formation = false,
  origine?: OrigineEcriture,
): Promise<ResultatLotImporte> {
  if (!estTableModule(table)) throw new ErreurTable(`Table inconnue : ${String(table)}`);
  const maintenant = new Date().toISOString();
  return lireEtEcrire([table], async (l) => {
    const ecrire: EcritureFiche[] = [];
    const journal: DemandeJournal[] = [];
    let modifiees = 0;
    // The stored records an update starts from, read together.
    const stockees = await Promise.all(fiches.map((f) => (f.base !== undefined && f.fiche.id ? l.fiche(table, String(f.fiche.id)) : undefined)));
    fiches.forEach((f, i) => {
      const stockee = stockees[i];
      if (f.base !== undefined && stockee && !estLaBase(stockee, f.base)) {
        throw new ErreurVersionDepassee(stockee);
      }
      const nouvelle = estampillerFiche(stockee, { ...f.fiche, op_uuid: undefined }, maintenant, formation);
      ecrire.push(formation ? { table, fiche: nouvelle, garderTombstone: true } : { table, fiche: nouvelle });
      if (stockee) modifiees++;
      if (!formation) {
        journal.push({
          utilisateur,
          action: stockee ? 'MODIFICATION' : 'CREATION',
          cible: `${table}:${nouvelle.id}`,
          details: `version=${nouvelle.version_enregistrement};import`,
        });
      }
    });
    return { ecrire, journal, origine, resultat: { creees: fiches.length - modifiees, modifiees } };
  });
}
