// The settings' sample buttons: generate or erase the samples of every module, tell every view of
// the records, and say how many.
import { effacerExemples, genererExemples, texteExemplesCrees, texteExemplesSupprimes } from '../../records/exemples';
import { compteCourant } from '../../accounts/etat-session';
import { messageParametres } from '../../base/message-parametres';
import { exemplesEnCours } from '../exemples';
import { texteErreur } from '../../base/hote';

async function executer(operation: (auteur: string) => Promise<number>, texte: (n: number) => string, echec: string): Promise<void> {
  if (exemplesEnCours.value) return;
  exemplesEnCours.value = true;
  try {
    messageParametres.value = texte(await operation(compteCourant.value?.identifiant || 'proprietaire'));
  } catch (e) {
    messageParametres.value = `${echec} : ${texteErreur(e)}`;
  } finally {
    exemplesEnCours.value = false;
  }
}

export const genererExemplesParametres = () => executer(genererExemples, texteExemplesCrees, 'Génération des exemples impossible');
export const effacerExemplesParametres = () => executer(effacerExemples, texteExemplesSupprimes, 'Suppression des exemples impossible');
