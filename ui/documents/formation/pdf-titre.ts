// `genererTitrePdf`: lays out the certificate or diploma and saves it (not opened).
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { texteErreur } from '../../base/hote';
import { chargerMoteurPdf } from '../pdf/chargement';
import { nomFichierTitre, type ParametresTitre } from './titre';

export async function genererTitrePdf(p: ParametresTitre): Promise<ResultatEnregistrement> {
  try {
    // The layout loads with the builder: it is not needed to draw any screen.
    const [moteur, { IMAGES_EMETTEUR }, { definitionTitre }] = await Promise.all([
      chargerMoteurPdf(),
      import('./images-emetteur'),
      import('./definition-titre'),
    ]);
    const base64 = await moteur.createPdf(definitionTitre(p, IMAGES_EMETTEUR)).getBase64();
    return await enregistrerFichier(nomFichierTitre(p), 'application/pdf', base64, false);
  } catch (e) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(e)}` };
  }
}
