// Settling a conflict by writing the chosen version here (main device, and every package
// conflict): a version above both sides, a new operation id, and its journal entry, in one
// transaction.
import { genererUuid } from '../../records/crypto';
import {
  attendre,
  CLE_TOMBSTONES,
  estTableModule,
  executerTransaction,
  normaliserTombstones,
  retirerTombstone,
  type EntreeCleValeur,
  type FicheModule,
} from '../../records/db';
import { validerSansAttendre } from '../../records/db/requetes';
import { derniereEntree, entreeSuivante } from '../../records/journal/journal';
import { versionDe } from '../paquets/comparaison';
import { ERREUR_RESOLUTION, messageResolution } from './textes';
import type { ChoixConflit, ConflitSync, ResultatResolution } from './types';

/**
 * Stores the chosen version with `version_enregistrement` = the larger of the two versions
 * (and of the record stored now, should it have moved on since) + 1. "local" keeps the record
 * as stored now when there is one, so an edit made after the conflict was found is not lost.
 */
export async function ecrireResolution(conflit: ConflitSync, choix: ChoixConflit, utilisateur: string): Promise<FicheModule> {
  const { table, id } = conflit;
  if (!estTableModule(table) || typeof id !== 'string' || id === '') throw new Error('Conflit invalide.');
  return executerTransaction([table, 'journal', 'meta'], 'readwrite', async (tx) => {
    const store = tx.objectStore(table);
    const [stockee, entreeListe, derniere] = await Promise.all([
      attendre(store.get(id)) as Promise<FicheModule | undefined>,
      attendre(tx.objectStore('meta').get(CLE_TOMBSTONES)) as Promise<EntreeCleValeur | undefined>,
      derniereEntree(tx),
    ]);
    const base = choix === 'local' ? (stockee ?? conflit.local) : conflit.distant;
    const version = Math.max(versionDe(conflit.local), versionDe(conflit.distant), stockee ? versionDe(stockee) : 0) + 1;
    const fiche = { ...base, id, version_enregistrement: version, op_uuid: genererUuid(), modifie_le: new Date().toISOString() } as FicheModule;
    const action = choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT';
    const ecritures: Promise<unknown>[] = [attendre(store.put(fiche))];
    // The settled record is live: a tombstone of it would delete it again on the other side.
    const liste = normaliserTombstones(entreeListe?.valeur);
    const reste = retirerTombstone(liste, table, id);
    if (reste !== liste) ecritures.push(attendre(tx.objectStore('meta').put({ cle: CLE_TOMBSTONES, valeur: reste })));
    ecritures.push(attendre(tx.objectStore('journal').add(entreeSuivante(derniere, utilisateur, action, `${table}:${id}`, `version=${version}`))));
    validerSansAttendre(tx);
    await Promise.all(ecritures);
    return fiche;
  });
}

/** The registry's form: a failure is a value with a French message. */
export async function resoudreLocalement(conflit: ConflitSync, choix: ChoixConflit, utilisateur: string): Promise<ResultatResolution> {
  try {
    await ecrireResolution(conflit, choix, utilisateur);
    return { ok: true, message: messageResolution(conflit.id, choix) };
  } catch {
    return { ok: false, message: ERREUR_RESOLUTION };
  }
}
