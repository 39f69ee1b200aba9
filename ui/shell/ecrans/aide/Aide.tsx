// The offline help: a getting-started tab and one guide card per module, built from the catalogue.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { CATALOGUE, type DefinitionModule } from '../../../records/catalogue';
import { ouvrirEcran, ouvrirModule } from '../../controleur';
import { Icone } from '../../../base/icone';
import { NOM_PRODUIT } from '../../../base/produit';
import { numeroAffiche } from '../../../documents/formation/emetteur';
import { champsAide, documentAide, libelleOnglet } from './guide';
import './aide.css';

export interface ProprietesAide {
  modules: readonly DefinitionModule[];
  onOuvrirModule: (moduleId: string) => void;
  onOuvrirFormation: () => void;
}

const ONGLET_DEMARRAGE = 'demarrage';

function PriseEnMain() {
  return (
    <div class="quorix-aide-cartes">
      <article class="quorix-aide-carte">
        <h3>1. Travail 100 % hors ligne et données locales</h3>
        <p>
          Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet n'est requise pour
          saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.
        </p>
      </article>
      <article class="quorix-aide-carte">
        <h3>2. Sauvegardes chiffrées et sécurité</h3>
        <p>
          Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée AES-256-GCM protégée par votre phrase
          secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.
        </p>
      </article>
    </div>
  );
}

function GuideModule({ module, onOuvrir }: { module: DefinitionModule; onOuvrir: () => void }) {
  return (
    <article class="quorix-aide-carte" data-testid={`aide-${module.id}`}>
      <h3>Module : {module.nom}</h3>
      <p>
        Objet géré : <strong>{module.objetCentral}</strong> · Document associé : <strong>{documentAide(module)}</strong>.
      </p>
      <ol class="quorix-aide-etapes">
        <li>
          Touchez le bouton carré <strong>« + »</strong> en haut à droite de la liste pour ouvrir le formulaire de création.
        </li>
        <li>
          Renseignez les champs obligatoires : <strong>{champsAide(module).join(', ')}</strong>.
        </li>
        <li>
          Cliquez sur <strong>Ouvrir</strong> sur n'importe quelle ligne pour consulter la fiche complète, modifier, partager sur
          WhatsApp, afficher l'<strong>Aperçu A4</strong>, <strong>Imprimer</strong> ou <strong>Exporter en PDF</strong>.
        </li>
        <li>
          Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le terrain puis reporter sans
          doublon, ou <strong>CSV</strong> pour exporter / importer vos tableaux.
        </li>
      </ol>
      <button type="button" class="quorix-bouton quorix-bouton-principal" onClick={onOuvrir}>
        <Icone nom={module.icone} />
        Ouvrir {module.nom}
      </button>
    </article>
  );
}

export function Aide({ modules, onOuvrirModule, onOuvrirFormation }: ProprietesAide) {
  // The screen is mounted afresh each time it opens, so the tab starts on "Prise en main".
  const [onglet, setOnglet] = useState<string>(ONGLET_DEMARRAGE);
  const module = modules.find((m) => m.id === onglet);
  const bouton = (id: string, contenu: ComponentChildren) => (
    <button
      key={id}
      type="button"
      class={onglet === id ? 'quorix-bouton quorix-bouton-principal' : 'quorix-bouton'}
      aria-pressed={onglet === id}
      data-testid={`onglet-aide-${id}`}
      onClick={() => setOnglet(id)}
    >
      {contenu}
    </button>
  );
  return (
    <section class="quorix-ecran quorix-carte quorix-aide" data-testid="ecran-aide" aria-labelledby="quorix-aide-titre">
      <div class="quorix-aide-tete">
        <div>
          <h2 id="quorix-aide-titre">Aide interactive hors ligne — {NOM_PRODUIT}</h2>
          <p class="quorix-aide-sous-titre">
            Guide pas-à-pas disponible sans Internet · Assistance WhatsApp : <strong>{numeroAffiche()}</strong>
          </p>
        </div>
        <button type="button" class="quorix-bouton quorix-bouton-principal" onClick={onOuvrirFormation}>
          <Icone nom="formation" />
          Ouvrir la Formation
        </button>
      </div>
      <div class="quorix-aide-onglets" role="group" aria-label="Rubriques de l'aide">
        {bouton(ONGLET_DEMARRAGE, 'Prise en main')}
        {modules.map((m) =>
          bouton(
            m.id,
            <>
              <Icone nom={m.icone} />
              {libelleOnglet(m)}
            </>,
          ),
        )}
      </div>
      {module ? <GuideModule module={module} onOuvrir={() => onOuvrirModule(module.id)} /> : <PriseEnMain />}
    </section>
  );
}

/** The help screen as the frame shows it, with the controller's operations. */
export function EcranAide() {
  return <Aide modules={CATALOGUE} onOuvrirModule={(id) => ouvrirModule(id)} onOuvrirFormation={() => ouvrirEcran('formation')} />;
}
