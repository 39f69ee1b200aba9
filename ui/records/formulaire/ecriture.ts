// The record write path shared by the form and the CSV import: the local database on the main
// device and in training mode, a mutation sent to the main device on a collaborator device.
import { genererUuid } from '../crypto/aleatoire';
import { ecrireFiche, ErreurVersionDepassee } from '../db';
import { estObjet } from '../../base/lecteurs';

/** A change handed to the collaborator client (`onMutationExterne`). */
export interface ChangementExterne {
  type: 'upsert' | 'delete';
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  base_version?: number;
}

/** What the collaborator client answers for one change. */
export interface ReponseExterne {
  ok?: boolean;
  message?: string;
  record?: unknown;
  horsLigne?: boolean;
  conflit?: boolean;
}

export type GestionnaireMutation = (changement: ChangementExterne) => Promise<ReponseExterne>;

export interface ResultatEcriture {
  ok: boolean;
  /** The write was refused because the record changed on the main device meanwhile. */
  conflit?: boolean;
  /** The stored (or sent) record. */
  fiche?: Record<string, unknown>;
  message?: string;
}

export interface ContexteEcriture {
  utilisateur: string;
  modeFormation: boolean;
  /** Present on a collaborator device only. */
  onMutationExterne?: GestionnaireMutation;
}

export const MESSAGE_CONFLIT = 'Conflit détecté : choisissez la version dans la fenêtre de résolution.';
export const MESSAGE_HORS_LIGNE =
  'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.';
export const MESSAGE_REFUS = "Enregistrement refusé par l'appareil maître.";
/** The record changed while the form was open (a collaborator's change taken in meanwhile). */
export const MESSAGE_MODIFIEE_ENTRE_TEMPS =
  "Cette fiche vient d'être modifiée par un autre appareil : votre saisie n'a pas été enregistrée pour ne pas effacer sa modification. Fermez le formulaire et rouvrez la fiche pour repartir de sa dernière version.";

const texteNonVide = (v: unknown): string => (typeof v === 'string' && v !== '' ? v : '');

/**
 * The record as a collaborator sends it: identifiers kept or drawn, the version after the edited
 * one, creation and modification instants. `creeLeOrigine` is the edited record's creation
 * instant, so an edit does not present itself as a new record.
 */
export function completerFicheCollaborateur(
  fiche: Record<string, unknown>,
  versionBase: number | undefined,
  maintenant: Date = new Date(),
  creeLeOrigine?: unknown,
): Record<string, unknown> {
  const instant = maintenant.toISOString();
  return {
    ...fiche,
    id: texteNonVide(fiche.id) || genererUuid(),
    op_uuid: texteNonVide(fiche.op_uuid) || genererUuid(),
    version_enregistrement: versionBase === undefined ? 1 : versionBase + 1,
    cree_le: texteNonVide(fiche.cree_le) || texteNonVide(creeLeOrigine) || instant,
    modifie_le: instant,
    est_formation: false,
  };
}

/** Maps the collaborator client's answer to a write result. */
export function interpreterReponse(reponse: unknown, complete: Record<string, unknown>): ResultatEcriture {
  const r: ReponseExterne = estObjet(reponse) ? reponse : {};
  const message = texteNonVide(r.message);
  if (r.conflit === true) return { ok: false, conflit: true, message: message || MESSAGE_CONFLIT };
  if (r.horsLigne === true) return { ok: true, fiche: complete, message: message || MESSAGE_HORS_LIGNE };
  if (r.ok === true) {
    return { ok: true, fiche: estObjet(r.record) ? r.record : complete, ...(message ? { message } : {}) };
  }
  return { ok: false, message: message || MESSAGE_REFUS };
}

/**
 * Writes one record of `table`. `versionBase` is the version the edit started from (none for a
 * new record). Never throws: a storage error or a failing handler is a failure without message.
 */
export async function ecrireEnregistrement(
  table: string,
  fiche: Record<string, unknown>,
  versionBase: number | undefined,
  contexte: ContexteEcriture,
  creeLeOrigine?: unknown,
): Promise<ResultatEcriture> {
  const { onMutationExterne, modeFormation, utilisateur } = contexte;
  if (!onMutationExterne || modeFormation) {
    try {
      // Outside practice, an edit starts from a version: a change taken in meanwhile is not overwritten.
      // The workspace reloads its list after its own writes: the "data changed" signal leaves them out.
      const options = modeFormation || versionBase === undefined ? { origine: 'espace' as const } : { versionBase, origine: 'espace' as const };
      return { ok: true, fiche: await ecrireFiche(table, fiche, utilisateur, modeFormation, options) };
    } catch (e) {
      return e instanceof ErreurVersionDepassee ? { ok: false, message: MESSAGE_MODIFIEE_ENTRE_TEMPS } : { ok: false };
    }
  }
  const complete = completerFicheCollaborateur(fiche, versionBase, new Date(), creeLeOrigine);
  const changement: ChangementExterne = { type: 'upsert', table, record: complete };
  if (versionBase !== undefined) changement.base_version = versionBase;
  let reponse: unknown;
  try {
    reponse = await onMutationExterne(changement);
  } catch {
    return { ok: false, message: MESSAGE_REFUS };
  }
  return interpreterReponse(reponse, complete);
}
