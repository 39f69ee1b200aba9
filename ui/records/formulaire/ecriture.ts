// The record write path shared by the form and the CSV import: the local database on the main
// device and in training mode, a change sent to the main device on a collaborator device. Both
// stamp the record with the database's one stamping.
import { ecrireFiche, ErreurVersionDepassee, estampillerFiche } from '../db';
import { estObjet } from '../../base/lecteurs';
import { changementEcriture, type EnvoiChangement, type ReponseChangement } from './changement';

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
  onMutationExterne?: EnvoiChangement;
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
 * The record as a collaborator sends it, stamped as the main device stamps a write: identifiers
 * kept or drawn, the version after the edited one, its creation instant kept (`creeLeOrigine`, so
 * an edit does not present itself as a new record). The main device stamps it again when it takes it in.
 */
function ficheCollaborateur(fiche: Record<string, unknown>, versionBase: number | undefined, maintenant: Date, creeLeOrigine: unknown): Record<string, unknown> {
  const depart = versionBase === undefined ? undefined : { version_enregistrement: versionBase, cree_le: texteNonVide(creeLeOrigine) || texteNonVide(fiche.cree_le) };
  return estampillerFiche(depart, fiche, maintenant.toISOString(), false);
}

/** Maps the collaborator client's answer to a write result. */
export function interpreterReponse(reponse: unknown, complete: Record<string, unknown>): ResultatEcriture {
  const r: Partial<ReponseChangement> = estObjet(reponse) ? reponse : {};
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
  const maintenant = new Date();
  const complete = ficheCollaborateur(fiche, versionBase, maintenant, creeLeOrigine);
  let reponse: unknown;
  try {
    reponse = await onMutationExterne(changementEcriture(table, complete, versionBase, maintenant));
  } catch {
    return { ok: false, message: MESSAGE_REFUS };
  }
  return interpreterReponse(reponse, complete);
}
