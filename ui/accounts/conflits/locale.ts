// Settling a conflict by writing the chosen version here (main device, and every package
// conflict): a version above both sides, a new operation id, and its journal entry, in one
// transaction. When the chosen side is a deletion, the record is deleted (with its tombstone).
import { genererUuid } from '../../records/crypto';
import { estTableModule, lireEtEcrire, versionDe, type FicheModule, type PlanLot } from '../../records/db';
import { reecrireConflits } from './file';
import { avecLocaleActuelle } from './liste';
import { ERREUR_CONFLIT_PERIME, ERREUR_RESOLUTION, messageResolution } from './textes';
import type { ChoixConflit, ConflitSync, ResultatResolution } from './types';

/** Detail of the journal entry of a settlement that kept or made a deletion. */
export const DETAILS_SUPPRESSION = 'suppression';

/** The record here changed since the conflict was found: taking the other side would overwrite that change unseen. */
export class ErreurConflitPerime extends Error {
  override name = 'ErreurConflitPerime';
  constructor(readonly stockee: FicheModule) {
    super('Fiche modifiée depuis le conflit');
  }
}

const opDe = (f: Record<string, unknown>): string => (typeof f.op_uuid === 'string' ? f.op_uuid : '');

/**
 * Stores the chosen version with `version_enregistrement` = the larger of the two versions
 * (and of the record stored now, should it have moved on since) + 1. "local" keeps the record
 * as stored now when there is one, so an edit made after the conflict was found is not lost.
 * Resolves with the record stored, or undefined when the record is deleted (or stays deleted).
 */
export async function ecrireResolution(conflit: ConflitSync, choix: ChoixConflit, utilisateur: string): Promise<FicheModule | undefined> {
  const { table, id } = conflit;
  if (!estTableModule(table) || typeof id !== 'string' || id === '') throw new Error('Conflit invalide.');
  const action = choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT';
  const cible = `${table}:${id}`;
  return lireEtEcrire([table], async (l): Promise<PlanLot<FicheModule | undefined>> => {
    const stockee = await l.fiche(table, id);
    if (choix === 'distant' && stockee && (conflit.suppression === 'local' || opDe(stockee) !== opDe(conflit.local))) {
      throw new ErreurConflitPerime(stockee);
    }
    if (conflit.suppression === choix && !(choix === 'local' && stockee)) {
      // The deletion wins: the record goes (or stays gone), marked so other devices delete it too.
      const maintenant = new Date().toISOString();
      return {
        supprimer: [{ table, id }],
        tombstones: [{ table, id, deleted_at: maintenant, deleted_by: utilisateur }],
        journal: [{ utilisateur, action, cible, details: DETAILS_SUPPRESSION }],
        resultat: undefined,
      };
    }
    const base = choix === 'local' ? (stockee ?? conflit.local) : conflit.distant;
    const version = Math.max(versionDe(conflit.local), versionDe(conflit.distant), stockee ? versionDe(stockee) : 0) + 1;
    const fiche = { ...base, id, version_enregistrement: version, op_uuid: genererUuid(), modifie_le: new Date().toISOString() } as FicheModule;
    // Written live: a tombstone of the settled record would delete it again on the other side.
    return {
      ecrire: [{ table, fiche }],
      journal: [{ utilisateur, action, cible, details: `version=${version}` }],
      resultat: fiche,
    };
  });
}

/** The registry's form: a failure is a value with a French message. */
export async function resoudreLocalement(conflit: ConflitSync, choix: ChoixConflit, utilisateur: string): Promise<ResultatResolution> {
  try {
    await ecrireResolution(conflit, choix, utilisateur);
    return { ok: true, message: messageResolution(conflit.id, choix) };
  } catch (e) {
    if (!(e instanceof ErreurConflitPerime)) return { ok: false, message: ERREUR_RESOLUTION };
    // The comparison now shows what is stored: the user chooses again, knowing it.
    await reecrireConflits((liste) => avecLocaleActuelle(liste, conflit.table, conflit.id, e.stockee)).catch(() => undefined);
    return { ok: false, message: ERREUR_CONFLIT_PERIME };
  }
}
