// The monthly report from the home screen: built from the records the device sees, saved as
// "rapport-mensuel-AAAA-MM.pdf" in the Documents folder (a download without host), then shown in
// the A4 viewer, which prints it or saves it again.
import type { ResultatEnregistrement } from '../../base/fichiers';
import { texteErreur } from '../../base/hote';
import type { StructureOrganisme } from '../../records/structure/structure';
import { chargerFichesTableaux, type MoisCalendrier } from '../../records/tableaux';
import { exporterPdf } from '../export';
import { imprimerDocument } from '../impression/imprimer';
import { genererPdfBase64HorsPage } from '../pdf/hors-page';
import { montrerDocument } from '../visualiseur/etat';
import { construireRapportMensuel, nomFichierRapport } from './construction';

export interface OptionsRapportMensuel {
  mois: MoisCalendrier;
  structure: StructureOrganisme;
  /** The main device's snapshot on a collaborator device; the local database otherwise. */
  tables?: Readonly<Record<string, unknown>>;
  /** Where the viewer's later actions report. */
  onMessage(message: string): void;
}

export async function rapportMensuel(o: OptionsRapportMensuel): Promise<ResultatEnregistrement> {
  const nom = nomFichierRapport(o.mois);
  let resultat: ResultatEnregistrement;
  try {
    const def = construireRapportMensuel({ mois: o.mois, structure: o.structure, fiches: await chargerFichesTableaux(o.tables) });
    resultat = await exporterPdf(def, nom, false);
    const enregistrer = async (ouvrir: boolean) => {
      try {
        o.onMessage((await exporterPdf(def, nom, ouvrir)).message);
      } catch (e) {
        o.onMessage('Erreur export PDF : ' + texteErreur(e));
      }
    };
    montrerDocument({
      document: def,
      typeDocument: 'liste',
      genererPdfBase64: () => genererPdfBase64HorsPage(def),
      nomFichierPdf: nom,
      onImprimer: async () => o.onMessage((await imprimerDocument(def)).message),
      onTelechargerPdf: () => enregistrer(false),
      onOuvrirExterne: () => enregistrer(true),
      statutOperation: resultat.message,
    });
  } catch (e) {
    resultat = { ok: false, message: 'Erreur export PDF : ' + texteErreur(e) };
  }
  return resultat;
}
