// The settings screen (owner on a main device): identity, visuals, document orientation, and
// display, backups and samples.
import { messageParametres } from '../../base/message-parametres';
import { telephone } from '../../base/telephone';
import { BoutonsSauvegarde } from '../../accounts/sauvegarde/BoutonsSauvegarde';
import { ReglagesDocuments } from '../../documents';
import { CarteAffichage } from './CarteAffichage';
import { CarteIdentite } from './CarteIdentite';
import { CarteVisuels } from './CarteVisuels';
import './parametres.css';

interface Rubrique {
  id: string;
  libelle: string;
}

const RUBRIQUES: readonly Rubrique[] = [
  { id: 'param-rubrique-identite', libelle: 'Identité' },
  { id: 'param-rubrique-visuels', libelle: 'Visuels A4' },
  { id: 'param-rubrique-orientation', libelle: 'Orientation' },
  { id: 'param-rubrique-affichage', libelle: 'Affichage' },
];

function aller(id: string): void {
  document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

export function EcranParametres() {
  const message = messageParametres.value;
  return (
    <section class="quorix-ecran quorix-parametres" data-testid="ecran-parametres" aria-label="Paramètres">
      {telephone.value ? (
        <nav class="quorix-param-rubriques" aria-label="Rubriques des paramètres">
          {RUBRIQUES.map((r) => (
            <a
              key={r.id}
              href={`#${r.id}`}
              onClick={(e) => {
                e.preventDefault();
                aller(r.id);
              }}
            >
              {r.libelle}
            </a>
          ))}
        </nav>
      ) : null}
      {message ? (
        <div class="quorix-info quorix-param-message" role="status" data-testid="message-parametres">
          <span>{message}</span>
          <button type="button" class="quorix-bouton-discret" onClick={() => (messageParametres.value = '')}>
            Fermer
          </button>
        </div>
      ) : null}
      <CarteIdentite id="param-rubrique-identite" />
      <CarteVisuels id="param-rubrique-visuels" />
      <div id="param-rubrique-orientation" class="quorix-carte quorix-param-carte">
        <ReglagesDocuments onMessage={(m) => (messageParametres.value = m)} />
      </div>
      <CarteAffichage id="param-rubrique-affichage" sauvegardes={<BoutonsSauvegarde />} />
    </section>
  );
}
