// The record write path shared by the form and the CSV import: the local database on the main
// device and in training mode, a change sent to the main device on a collaborator device. Both
// stamp the record with the database's one stamping.
import { ecrireFiche, ErreurVersionDepassee, estampillerFiche, type BaseEcriture, type FicheModule } from '../db';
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

/**
 * A save refused because another version of the record was stored meanwhile: what was typed
 * (stamped as made from the version the form opened on) and what is stored now.
 */
export interface SaisieRefusee {
  table: string;
  id: string;
  saisie: Record<string, unknown>;
  stockee: FicheModule;
}

export interface ContexteEcriture {
  utilisateur: string;
  modeFormation: boolean;
  /** Present on a collaborator device only. */
  onMutationExterne?: EnvoiChangement;
  /**
   * Keeps a refused save for the user to settle against the stored version (the conflict
   * dialog); rejects when it could not be kept. Without it the typing stays on screen only.
   */
  garderSaisieRefusee?: (s: SaisieRefusee) => Promise<void>;
}

export const MESSAGE_CONFLIT = 'Conflit détecté : choisissez la version dans la fenêtre de résolution.';
export const MESSAGE_HORS_LIGNE =
  'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.';
export const MESSAGE_REFUS = "Enregistrement refusé par l'appareil maître.";
/** The record changed while the form was open; the typing waits in the conflict dialog. */
export const MESSAGE_SAISIE_GARDEE_EN_CONFLIT =
  "Cette fiche vient d'être modifiée par un autre appareil : votre saisie ne l'a pas remplacée. Elle est gardée dans la fenêtre de résolution des conflits : choisissez la version à conserver.";
/** The record changed while the form was open (a collaborator's change taken in meanwhile). */
export const MESSAGE_MODIFIEE_ENTRE_TEMPS =
  "Cette fiche vient d'être modifiée par un autre appareil : votre saisie n'a pas été enregistrée pour ne pas effacer sa modification. Fermez le formulaire et rouvrez la fiche pour repartir de sa dernière version.";

const texteNonVide = (v: unknown): string => (typeof v === 'string' && v !== '' ? v : '');

/**
 * The record as typed from `base`, stamped as the main device stamps a write: identifiers kept or
 * drawn, the version after the edited one, its creation instant kept (`creeLeOrigine`, so an edit
 * does not present itself as a new record), over `sous` (what the typing does not cover). A
 * collaborator sends it so; the main device stamps it again when it takes it in.
 */
function ficheSaisie(fiche: Record<string, unknown>, base: BaseEcriture | undefined, maintenant: Date, creeLeOrigine: unknown, sous: Record<string, unknown> = {}): Record<string, unknown> {
  const depart = base === undefined ? undefined : { ...sous, version_enregistrement: base.version, cree_le: texteNonVide(creeLeOrigine) || texteNonVide(fiche.cree_le) };
  return estampillerFiche(depart, fiche, maintenant.toISOString(), false);
}

/** A refused save kept for the conflict dialog; false when it could not be kept. */
async function garder(contexte: ContexteEcriture, table: string, saisie: Record<string, unknown>, stockee: FicheModule): Promise<boolean> {
  if (!contexte.garderSaisieRefusee) return false;
  try {
    await contexte.garderSaisieRefusee({ table, id: String(stockee.id), saisie, stockee });
    return true;
  } catch {
    return false;
  }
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
 * Writes one record of `table`. `base` is the version the edit started from (none for a new
 * record). Never throws: a storage error or a failing handler is a failure without message.
 */
export async function ecrireEnregistrement(
  table: string,
  fiche: Record<string, unknown>,
  base: BaseEcriture | undefined,
  contexte: ContexteEcriture,
  creeLeOrigine?: unknown,
): Promise<ResultatEcriture> {
  const { onMutationExterne, modeFormation, utilisateur } = contexte;
  if (!onMutationExterne || modeFormation) {
    try {
      // Outside practice, an edit is made from a version: a change taken in meanwhile is not overwritten.
      // The workspace reloads its list after its own writes: the "data changed" signal leaves them out.
      const options = modeFormation || base === undefined ? { origine: 'espace' as const } : { base, origine: 'espace' as const };
      return { ok: true, fiche: await ecrireFiche(table, fiche, utilisateur, modeFormation, options) };
    } catch (e) {
      if (!(e instanceof ErreurVersionDepassee)) return { ok: false };
      // Neither overwritten nor lost: the typing waits beside the stored version until a person chooses.
      const saisie = ficheSaisie(fiche, base, new Date(), creeLeOrigine, e.stockee);
      return (await garder(contexte, table, saisie, e.stockee))
        ? { ok: false, conflit: true, message: MESSAGE_SAISIE_GARDEE_EN_CONFLIT }
        : { ok: false, message: MESSAGE_MODIFIEE_ENTRE_TEMPS };
    }
  }
  const maintenant = new Date();
  const complete = ficheSaisie(fiche, base, maintenant, creeLeOrigine);
  let reponse: unknown;
  try {
    reponse = await onMutationExterne(changementEcriture(table, complete, base, maintenant));
  } catch {
    return { ok: false, message: MESSAGE_REFUS };
  }
  return interpreterReponse(reponse, complete);
}
