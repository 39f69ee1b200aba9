// Deleting records from the workspace: one call of the local delete on the main device and in
// training mode; one delete mutation per id on a collaborator device.
import { ErreurVersionDepassee, supprimerFiches } from '../db';
import type { DefinitionModule } from '../catalogue/types';
import { changementSuppression, type EnvoiChangement } from '../formulaire/changement';

export const MESSAGE_SANS_DROIT_SUPPRESSION = "Votre rôle ne permet pas la suppression d'enregistrements.";
export const MESSAGE_SUPPRESSION_REFUSEE = "Suppression refusée par l'appareil maître.";
export const MESSAGE_SUPPRESSION_ECHOUEE = 'Suppression non appliquée.';
/** A record to delete changed since the list showed it (a collaborator's change taken in meanwhile). */
export const MESSAGE_SUPPRESSION_FICHE_MODIFIEE =
  "Suppression non appliquée : la fiche vient d'être modifiée par un autre appareil. Consultez sa dernière version avant de la supprimer.";

export const messageSupprimes = (n: number): string => `${n} élément(s) supprimé(s) définitivement.`;

export interface ContexteSuppression {
  utilisateur: string;
  modeFormation: boolean;
  onMutationExterne?: EnvoiChangement;
  /** The version of a record as the list shows it (the deletion is made from it). */
  versionAffichee?: (id: string) => number | undefined;
}

export interface ResultatSuppression {
  ok: boolean;
  message: string;
}

export async function supprimerEnregistrements(
  table: string,
  ids: readonly string[],
  contexte: ContexteSuppression,
): Promise<ResultatSuppression> {
  const { onMutationExterne, modeFormation, utilisateur } = contexte;
  if (onMutationExterne && !modeFormation) {
    for (const id of ids) {
      let r: { ok?: boolean; horsLigne?: boolean; message?: string } | undefined;
      try {
        r = await onMutationExterne(changementSuppression(table, id, new Date()));
      } catch {
        r = undefined;
      }
      // The first answer neither accepted nor queued offline stops the loop: later ids are not sent.
      if (r?.ok !== true && r?.horsLigne !== true) {
        const message = typeof r?.message === 'string' && r.message !== '' ? r.message : MESSAGE_SUPPRESSION_REFUSEE;
        return { ok: false, message };
      }
    }
    return { ok: true, message: messageSupprimes(ids.length) };
  }
  const versions = new Map<string, number>();
  if (!modeFormation) {
    for (const id of ids) {
      const v = contexte.versionAffichee?.(id);
      if (v !== undefined) versions.set(id, v);
    }
  }
  try {
    await supprimerFiches(table, ids, utilisateur, { versions, origine: 'espace' });
  } catch (e) {
    return { ok: false, message: e instanceof ErreurVersionDepassee ? MESSAGE_SUPPRESSION_FICHE_MODIFIEE : MESSAGE_SUPPRESSION_ECHOUEE };
  }
  return { ok: true, message: messageSupprimes(ids.length) };
}

/** Why the module's rule keeps one of these records (the first met), or undefined when all may go. */
export function refusSuppression(module: DefinitionModule, fiches: readonly Record<string, unknown>[], ids: readonly string[]): string | undefined {
  const regle = module.suppressionRefusee;
  if (!regle) return undefined;
  const demandes = new Set(ids);
  for (const f of fiches) {
    const r = demandes.has(String(f.id)) ? regle(f) : undefined;
    if (r) return r;
  }
  return undefined;
}
