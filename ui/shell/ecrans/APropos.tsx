// The about screen: the product, its version, its purpose and the publisher's card.
import logoEditeur from '../medias/logo-quorix.svg';
import { NOM_PRODUIT, VERSION_PRODUIT } from '../../base/produit';
import {
  EMETTEUR_NOM,
  EMETTEUR_PORTAIL,
  EMETTEUR_SIGNATAIRE_NOM,
  EMETTEUR_SIGNATAIRE_TITRE,
  EMETTEUR_SLOGAN,
  VISUELS_EMETTEUR,
  numeroAffiche,
} from '../../documents/formation/emetteur';
import './apropos.css';

export const TEXTE_OBJET_PRODUIT =
  'Pilotez hors ligne votre agence de communication locale (conception graphique, gestion pages Facebook, affichage publicitaire et animation commerciale PME) : campagnes, tarifs, supports terrain, clients et caisse.';

export function APropos() {
  return (
    <section class="quorix-ecran quorix-carte quorix-apropos" data-testid="ecran-apropos" aria-labelledby="quorix-apropos-titre">
      <div class="quorix-apropos-tete">
        <img class="quorix-apropos-logo" src="./favicon.svg" alt={`Logo ZOD ${NOM_PRODUIT}`} width={58} height={58} />
        <span class="quorix-apropos-puce">
          <img src={logoEditeur} alt="Logo officiel QUORIX" height={40} />
        </span>
        <div>
          <h2 id="quorix-apropos-titre">À propos — {NOM_PRODUIT}</h2>
          <p class="quorix-apropos-version">Version publique {VERSION_PRODUIT}</p>
        </div>
      </div>
      <p>{TEXTE_OBJET_PRODUIT}</p>
      <p class="quorix-apropos-faits">
        <strong>Version publique :</strong> {VERSION_PRODUIT}
        <br />
        <strong>Assistance officielle QUORIX (WhatsApp) :</strong> {numeroAffiche()}
        <br />
        <strong>Portail officiel :</strong> {EMETTEUR_PORTAIL}
      </p>
      <hr />
      <div class="quorix-carte-editeur">
        <p class="quorix-carte-editeur-legende">Éditeur officiel</p>
        <p class="quorix-carte-editeur-slogan">{EMETTEUR_SLOGAN}</p>
        <div class="quorix-carte-editeur-signature">
          <p class="quorix-carte-editeur-pour">POUR {EMETTEUR_NOM}</p>
          <p class="quorix-carte-editeur-titre">{EMETTEUR_SIGNATAIRE_TITRE}</p>
          <div class="quorix-carte-editeur-visuels">
            <img class="quorix-carte-editeur-paraphe" src={VISUELS_EMETTEUR.signature} alt={`Signature de ${EMETTEUR_SIGNATAIRE_NOM}`} />
            <img class="quorix-carte-editeur-cachet" src={VISUELS_EMETTEUR.cachet} alt={`Cachet officiel ${EMETTEUR_NOM}`} width={98} height={98} />
          </div>
          <div class="quorix-carte-editeur-trait" aria-hidden="true" />
          <p class="quorix-carte-editeur-nom">{EMETTEUR_SIGNATAIRE_NOM}</p>
        </div>
      </div>
    </section>
  );
}
