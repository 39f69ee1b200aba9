// `genererTitrePdf`: lays out the certificate or diploma and saves it (not opened).
import { enregistrerFichier, type ResultatEnregistrement } from '../../shell/fichiers';
import { texteErreur } from '../../shell/hote';
import { definitionTitre } from './definition-titre';
import { chargerMoteurPdf } from '../pdf/moteur';
import { nomFichierTitre, type ParametresTitre } from './titre';

export async function genererTitrePdf(p: ParametresTitre): Promise<ResultatEnregistrement> {
  try {
    const [moteur, { IMAGES_EMETTEUR }] = await Promise.all([chargerMoteurPdf(), import('./images-emetteur')]);
    const base64 = await moteur.createPdf(definitionTitre(p, IMAGES_EMETTEUR)).getBase64();
    return await enregistrerFichier(nomFichierTitre(p), 'application/pdf', base64, false);
  } catch (e) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(e)}` };
  }
}
