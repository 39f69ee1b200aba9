// The field model: pure rules turning field definitions and stored values into what users see.
export { PAYS, PAYS_PAR_DEFAUT, DEVISE_PAR_DEFAUT, paysParCode } from './pays';
export type { Pays } from './pays';
export {
  deviseOuDefaut,
  estMontantAffichage,
  estMontantLibelle,
  estMontantTelephone,
  lireSaisieNombre,
  texteMontant,
  texteSaisieNombre,
} from './montants';
export { lireNombreSaisi, ecritureNombre, type LectureNombre, type GenreNombre } from './lecture-nombre';
export {
  capitaliser,
  estCleTelephone,
  hintChamp,
  largeurLibelleEm,
  largeurTexteEm,
  libelleCourt,
  libelleFormulaire,
  placeholderChamp,
  tooltipChamp,
} from './libelles';
export {
  appariementTelephone,
  compatibleDemiColonne,
  dispositionFormulaire,
  pourcentagesLigne,
  profilLargeur,
} from './disposition';
export type { EntreeDisposition, LargeurTelephone, ProfilLargeur } from './disposition';
export { presentationChamp } from './presentation';
export type { PresentationChamp } from './presentation';
export { couleurStatut } from './statut';
export type { CouleurStatut } from './statut';
export { nomAffichageFiche } from './fiche';
export { champNomTelephone, colonnesTelephone, ligneTotauxTelephone, NOMBRE_COLONNES_TELEPHONE, titreCourtColonne, totauxTelephone } from './liste-telephone';
export type { AlignementColonne, ColonneTelephone, LigneTotauxTelephone } from './liste-telephone';
