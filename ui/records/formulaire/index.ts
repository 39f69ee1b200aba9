// The record form: its state, checks, drafts, the save and the write path shared with the CSV import.
export { ecrireEnregistrement, interpreterReponse } from './ecriture';
export type { ContexteEcriture, ResultatEcriture } from './ecriture';
export {
  changementEcriture,
  changementSuppression,
  idCible,
  lireChangement,
  type Changement,
  type EnvoiChangement,
  type ReponseChangement,
  type TypeChangement,
} from './changement';
export { MESSAGE_CONFLIT, MESSAGE_HORS_LIGNE, MESSAGE_REFUS } from './ecriture';
export { verifierValeurs, messageNegatif, messageObligatoire } from './validation';
export { valeursNouvelle, valeursEdition, valeurParDefaut, versionDeBase, lireTexteBrouillon } from './valeurs';
export { cleBrouillon, lireBrouillon, ecrireBrouillon, supprimerBrouillon } from './brouillons';
export { formulaireNouveau, formulaireEdition, avecValeur, type EtatFormulaire } from './etat';
export { enregistrerFormulaire, type IssueEnregistrement } from './enregistrement';
export { VueFormulaire, type ProprietesVueFormulaire } from './VueFormulaire';
export { DialogueSaisie } from './DialogueSaisie';
