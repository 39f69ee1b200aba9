// Writing what the user confirmed. On the main device (and in training mode) the whole import is
// one batch of the database: every good row or none. On a collaborator device each row goes to
// the main device as one change, as a form's save does; the count says how many it took.
import type { DefinitionModule } from '../catalogue/types';
import { ecrireFichesImportees, ErreurVersionDepassee } from '../db';
import { ecrireEnregistrement, type ContexteEcriture } from '../formulaire/ecriture';
import type { PlanImport } from './apercu';
import { MESSAGE_CONFLIT, MESSAGE_ECHEC_ECRITURE, texteResultat } from './textes';

export interface ResultatImport {
  ok: boolean;
  /** Records written (created and updated). */
  ecrites: number;
  message: string;
}

export async function ecrireImport(module: DefinitionModule, plan: PlanImport, contexte: ContexteEcriture): Promise<ResultatImport> {
  if (contexte.onMutationExterne && !contexte.modeFormation) return ecrireParChangements(module, plan, contexte);
  try {
    const r = await ecrireFichesImportees(
      module.table,
      plan.fiches.map((f) => ({ fiche: f.fiche, base: f.base })),
      contexte.utilisateur,
      contexte.modeFormation,
      'espace',
    );
    return { ok: true, ecrites: r.creees + r.modifiees, message: texteResultat(r.creees, r.modifiees, plan.laissees, plan.enErreur) };
  } catch (e) {
    return { ok: false, ecrites: 0, message: e instanceof ErreurVersionDepassee ? MESSAGE_CONFLIT : MESSAGE_ECHEC_ECRITURE };
  }
}

async function ecrireParChangements(module: DefinitionModule, plan: PlanImport, contexte: ContexteEcriture): Promise<ResultatImport> {
  let creees = 0;
  let modifiees = 0;
  const refusees: number[] = [];
  for (const f of plan.fiches) {
    const r = await ecrireEnregistrement(module.table, f.fiche, f.base, contexte);
    if (!r.ok) refusees.push(f.numero);
    else if (f.base === undefined) creees++;
    else modifiees++;
  }
  const message = texteResultat(creees, modifiees, plan.laissees, plan.enErreur);
  if (refusees.length === 0) return { ok: true, ecrites: creees + modifiees, message };
  const lignes = refusees.slice(0, 10).join(', ') + (refusees.length > 10 ? '…' : '');
  return { ok: false, ecrites: creees + modifiees, message: `${message} Refusées par l'appareil maître : ligne(s) ${lignes}.` };
}
