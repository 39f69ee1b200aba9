// The title view: a modal with the on-screen preview of the certificate or diploma (same content
// as the PDF) and its download.
import { Modale } from '../../base/Modale';
import { Icone } from '../../base/icone';
import {
  EMETTEUR_NOM,
  EMETTEUR_SIGNATAIRE_NOM,
  EMETTEUR_SIGNATAIRE_TITRE,
  EMETTEUR_SLOGAN,
  EMETTEUR_VILLE,
  VISUELS_EMETTEUR,
} from './emetteur';
import { declarationCourte, entreeVueTitre, texteFaitA, texteWhatsAppEmetteur, titreDocument, type ParametresTitre } from './titre';

export interface ProprietesVueTitre {
  titre: ParametresTitre;
  occupe: boolean;
  onFermer: () => void;
  onTelecharger: () => void;
}

export function VueTitre({ titre, occupe, onFermer, onTelecharger }: ProprietesVueTitre) {
  return (
    <Modale
      classeFond="quorix-titre-fond"
      classeBoite="quorix-titre-modale"
      etiquette="Titre officiel QUORIX"
      testId="vue-titre-formation"
      onFermer={onFermer}
    >
      <div class="quorix-titre-tete">
        <h3>{entreeVueTitre(titre)}</h3>
        <button type="button" class="quorix-bouton" onClick={onFermer} data-focus-initial>
          Fermer
        </button>
      </div>
      <div class="quorix-titre-apercu quorix-apercu-document">
        <div class="quorix-titre-bande" aria-hidden="true">
          <span />
          <span />
        </div>
        <div class="quorix-titre-entete">
          <div>
            <p class="quorix-titre-emetteur">{EMETTEUR_NOM}</p>
            <p class="quorix-titre-slogan">{EMETTEUR_SLOGAN}</p>
            <p class="quorix-titre-petit">{texteWhatsAppEmetteur()}</p>
          </div>
          <img src={VISUELS_EMETTEUR.logo} alt={`Logo ${EMETTEUR_NOM}`} class="quorix-titre-logo" />
          <div class="quorix-titre-refs">
            <p>
              <strong>Réf. : {titre.reference}</strong>
            </p>
            <p class="quorix-titre-petit">Réussite : {titre.dateReussite}</p>
            <p class="quorix-titre-petit">Délivré le : {titre.dateDelivrance}</p>
          </div>
        </div>
        <div class="quorix-titre-filet" aria-hidden="true" />
        <p class="quorix-titre-intitule">{titreDocument(titre)}</p>
        <p class="quorix-titre-decerne">Décerné à</p>
        <p class="quorix-titre-apprenant">{titre.apprenant}</p>
        <p class="quorix-titre-declaration">{declarationCourte(titre)}</p>
        <div class="quorix-titre-signature">
          <p class="quorix-titre-petit">{texteFaitA(titre, EMETTEUR_VILLE)}</p>
          <p class="quorix-titre-pour">POUR {EMETTEUR_NOM}</p>
          <p>
            <strong>{EMETTEUR_SIGNATAIRE_TITRE}</strong>
          </p>
          <div class="quorix-titre-visuels">
            <img src={VISUELS_EMETTEUR.signature} alt={`Signature de ${EMETTEUR_SIGNATAIRE_NOM}`} />
            <img src={VISUELS_EMETTEUR.cachet} alt={`Cachet officiel ${EMETTEUR_NOM}`} />
          </div>
          <p class="quorix-titre-signataire">{EMETTEUR_SIGNATAIRE_NOM}</p>
        </div>
      </div>
      <button type="button" class="quorix-bouton quorix-bouton-principal" data-testid="telecharger-titre-pdf" disabled={occupe} onClick={onTelecharger}>
        {occupe ? <span class="quorix-rouet" aria-hidden="true" /> : <Icone nom={titre.typeTitre === 'diplome' ? 'diplome' : 'certificat'} />}
        Télécharger en PDF officiel
      </button>
    </Modale>
  );
}
