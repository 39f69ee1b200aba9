// Training results in the `formation` store: read per learner, marked and stored, and the
// diploma's reference kept so that an issued diploma can be checked later.
import { CATALOGUE } from '../../records/catalogue';
import { lireEntree, lireFiches, lireResultatsFormation, mettreEntree, type TableModule } from '../../records/db';
import { dateDuJour } from '../../records/dates';
import { texteErreur } from '../../base/hote';
import { corriger, idResultat, type Correction, type EntreeCorrection, type ResultatModule } from './notation';
import { referenceCertificat, referenceDiplome } from './references';

/** Per module id, what the learner's stored result says. */
export type ResultatsApprenant = Record<string, Partial<ResultatModule>>;

export async function lireResultatsApprenant(apprenant: string): Promise<ResultatsApprenant> {
  const tous = await lireResultatsFormation();
  const parModule: ResultatsApprenant = {};
  for (const r of tous) {
    if (r.apprenant_id === apprenant && typeof r.module_id === 'string') parModule[r.module_id] = r as Partial<ResultatModule>;
  }
  return parModule;
}

/** Per module id, how many practice records its store holds. */
export async function compterFichesFormation(): Promise<Record<string, number>> {
  const comptes: Record<string, number> = {};
  await Promise.all(
    CATALOGUE.map(async (m) => {
      try {
        comptes[m.id] = (await lireFiches(m.table as TableModule)).filter((f) => f.est_formation === true).length;
      } catch {
        comptes[m.id] = 0;
      }
    }),
  );
  return comptes;
}

export type ResultatCorrection = Correction | { complet: true; erreur: true; message: string };

/** Marks the answers and stores the result, replacing any earlier one; four answers store nothing. */
export async function corrigerEvaluation(
  e: Omit<EntreeCorrection, 'stocke' | 'aujourdHui' | 'nouvelleReference'>,
  maintenant: Date = new Date(),
): Promise<ResultatCorrection> {
  try {
    const stocke = await lireEntree<ResultatModule>('formation', idResultat(e.apprenant, e.moduleId));
    const c = corriger({
      ...e,
      stocke,
      aujourdHui: dateDuJour(maintenant),
      nouvelleReference: () => referenceCertificat(e.moduleId, maintenant.getTime()),
    });
    if (c.complet) await mettreEntree('formation', c.resultat);
    return c;
  } catch (err) {
    return { complet: true, erreur: true, message: `Enregistrement du résultat impossible : ${texteErreur(err)}` };
  }
}

/** The diploma's record: one per learner, its reference and dates fixed at the first opening. */
export interface Diplome {
  id: string;
  apprenant_id: string;
  module_id: 'diplome';
  etat: 'reussi';
  reference: string;
  date_reussite: string;
  date_delivrance: string;
}

export async function diplomeDe(apprenant: string, maintenant: Date = new Date()): Promise<Diplome> {
  const id = idResultat(apprenant, 'diplome');
  const stocke = await lireEntree<Diplome>('formation', id).catch(() => undefined);
  if (stocke && typeof stocke.reference === 'string' && stocke.reference) return stocke;
  const jour = dateDuJour(maintenant);
  const diplome: Diplome = {
    id,
    apprenant_id: apprenant,
    module_id: 'diplome',
    etat: 'reussi',
    reference: referenceDiplome(maintenant.getTime()),
    date_reussite: jour,
    date_delivrance: jour,
  };
  // Unstored (storage failing), the diploma still opens with its fresh reference.
  await mettreEntree('formation', diplome).catch(() => undefined);
  return diplome;
}
