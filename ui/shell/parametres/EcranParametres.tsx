// The settings screen (owner on a main device): identity, visuals, document orientation, and
// display, backups and samples. A message shows under the card the user last acted in, where
// the eye is, and goes when the user leaves the screen.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { BarreMessage } from '../../base/BarreMessage';
import { messageParametres } from '../../base/message-parametres';
import { telephone } from '../../base/telephone';
import { BoutonsSauvegarde } from '../../accounts/sauvegarde/BoutonsSauvegarde';
import { ReglagesDocuments } from '../../documents';
import { CarteAffichage } from './CarteAffichage';
import { CarteDevis } from './CarteDevis';
import { CarteIdentite } from './CarteIdentite';
import { CarteVisuels } from './CarteVisuels';
import './parametres.css';

interface Rubrique {
  id: string;
  libelle: string;
}

const RUBRIQUES: readonly Rubrique[] = [
  { id: 'param-rubrique-identite', libelle: 'Identité' },
  { id: 'param-rubrique-devis', libelle: 'Devis' },
  { id: 'param-rubrique-visuels', libelle: 'Visuels A4' },
  { id: 'param-rubrique-orientation', libelle: 'Orientation' },
  { id: 'param-rubrique-affichage', libelle: 'Affichage' },
];

function aller(id: string): void {
  document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

const fermerMessage = () => (messageParametres.value = '');

export function EcranParametres() {
  const message = messageParametres.value;
  // The card of the last click, keyboard-activated button or submit. A new message takes the card
  // acted in last and keeps it until the next message, however the user moves about meanwhile.
  const derniere = useRef<string | null>(null);
  const place = useRef({ message: '', rubrique: null as string | null });
  if (message !== place.current.message) place.current = { message, rubrique: derniere.current };
  const ici = RUBRIQUES.some((r) => r.id === place.current.rubrique) ? place.current.rubrique : null;
  useEffect(() => fermerMessage, []);

  // One bar per place, each always in the page, so that screen readers read the message wherever it lands.
  const barre = (id: string | null) => (
    <BarreMessage message={ici === id ? message : ''} onFermer={fermerMessage} testId="message-parametres" classe="quorix-param-message" />
  );
  const rubrique = (id: string, carte: ComponentChildren) => (
    <div class="quorix-param-rubrique" onClickCapture={() => (derniere.current = id)} onSubmitCapture={() => (derniere.current = id)}>
      {carte}
      {barre(id)}
    </div>
  );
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
      {barre(null)}
      {rubrique('param-rubrique-identite', <CarteIdentite id="param-rubrique-identite" />)}
      {rubrique('param-rubrique-devis', <CarteDevis id="param-rubrique-devis" />)}
      {rubrique('param-rubrique-visuels', <CarteVisuels id="param-rubrique-visuels" />)}
      {rubrique(
        'param-rubrique-orientation',
        <div id="param-rubrique-orientation" class="quorix-carte quorix-param-carte">
          <ReglagesDocuments onMessage={(m) => (messageParametres.value = m)} />
        </div>,
      )}
      {rubrique('param-rubrique-affichage', <CarteAffichage id="param-rubrique-affichage" sauvegardes={<BoutonsSauvegarde />} />)}
    </section>
  );
}
