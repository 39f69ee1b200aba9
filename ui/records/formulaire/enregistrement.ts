// Saving the form: rights, checks in field order, then the write path; the outcome tells the
// workspace what to show and where to go.
import { evaluerChampsCalcules } from '../catalogue/calculs';
import type { DefinitionModule } from '../catalogue/types';
import type { EtatFormulaire } from './etat';
import { ecrireEnregistrement, type ContexteEcriture } from './ecriture';
import { valeursLues, verifierValeurs } from './validation';

export const MESSAGE_LECTURE_SEULE = 'Rôle Lecteur : enregistrement refusé (lecture seule).';
export const MESSAGE_NON_APPLIQUE = 'Enregistrement non appliqué.';
export const MESSAGE_MODIFIE = 'Modifications enregistrées.';
export const MESSAGE_CREE = 'Enregistrement créé avec succès.';

export type IssueEnregistrement =
  | { etat: 'refuse'; message: string }
  | { etat: 'invalide'; erreurs: Record<string, string> }
  | { etat: 'echec'; message: string; conflit: boolean }
  | { etat: 'reussi'; message: string; fiche: Record<string, unknown> | undefined; creation: boolean };

export async function enregistrerFormulaire(
  module: DefinitionModule,
  formulaire: EtatFormulaire,
  peutEcrire: boolean,
  contexte: ContexteEcriture,
): Promise<IssueEnregistrement> {
  if (!peutEcrire) return { etat: 'refuse', message: MESSAGE_LECTURE_SEULE };
  const calculees = evaluerChampsCalcules(module, valeursLues(module, formulaire.valeurs));
  const erreurs = verifierValeurs(module, calculees);
  if (Object.keys(erreurs).length > 0) return { etat: 'invalide', erreurs };

  const creation = formulaire.idEdite === null;
  const fiche: Record<string, unknown> = {
    ...calculees,
    // Saving an edited sample makes it a real record.
    est_exemple: false,
    id: creation ? formulaire.jeton.id : formulaire.idEdite,
    op_uuid: formulaire.jeton.op,
  };
  const r = await ecrireEnregistrement(
    module.table,
    fiche,
    formulaire.base ?? undefined,
    contexte,
    formulaire.creeLeOrigine,
  );
  if (!r.ok) return { etat: 'echec', message: r.message || MESSAGE_NON_APPLIQUE, conflit: r.conflit === true };
  return {
    etat: 'reussi',
    message: r.message || (creation ? MESSAGE_CREE : MESSAGE_MODIFIE),
    fiche: r.fiche,
    creation,
  };
}
