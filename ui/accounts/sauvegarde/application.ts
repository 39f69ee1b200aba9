// Restoring a checked plaintext: the module tables it holds, the organisation identity and the
// journal entry are written in one transaction, so a failure leaves the database as it was.
import { appliquerEcritures, type TableModule } from '../../records/db';
import { CLE_STRUCTURE } from '../../records/structure/structure';
import { validerContenuSauvegarde } from './contenu';

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  /** The normalised identity, only when the file held one. */
  structure?: Record<string, unknown>;
}

/** A failure of the database itself (not of the file): the transaction was undone. */
export class ErreurStockageSauvegarde extends Error {
  override name = 'ErreurStockageSauvegarde';
  constructor(cause: unknown) {
    super(cause instanceof Error ? `${cause.name} : ${cause.message}` : String(cause), { cause });
  }
}

/**
 * Replaces every module table present in the plaintext (records kept as they are, with their
 * ids and metadata), stores the identity when there is one, and journals the restore. The
 * plaintext is checked whole first (ErreurContenu); then all or nothing (ErreurStockageSauvegarde).
 */
export async function appliquerSauvegarde(contenu: unknown, utilisateur: string): Promise<ResultatRestauration> {
  const valide = validerContenuSauvegarde(contenu);
  const tables = [...valide.tables.keys()] as TableModule[];
  const lignes = [...valide.tables.values()].reduce((n, l) => n + l.length, 0);
  try {
    // The records keep their ids and metadata, and their tombstones stay: a restore brings
    // back a past state here, it does not revive records on the other devices.
    await appliquerEcritures({
      vider: tables,
      ecrire: [...valide.tables].flatMap(([table, fiches]) => fiches.map((fiche) => ({ table, fiche, garderTombstone: true }))),
      entrees: valide.structure ? [{ store: 'parametres', entree: { cle: CLE_STRUCTURE, valeur: valide.structure } }] : [],
      journal: [{ utilisateur, action: 'RESTAURATION_SAUVEGARDE', cible: 'base_locale', details: `tables=${tables.length};lignes=${lignes}` }],
    });
  } catch (e) {
    throw new ErreurStockageSauvegarde(e);
  }
  const resultat: ResultatRestauration = { tablesRestaurees: tables.length, lignesRestaurees: lignes };
  if (valide.structure) resultat.structure = valide.structure;
  return resultat;
}
