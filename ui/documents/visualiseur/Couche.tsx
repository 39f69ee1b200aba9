// The A4 viewer as a global layer: nothing while no document is shown; the viewer itself is
// loaded with the first document. The back rule closes it like any other layer.
import { signal } from '@preact/signals';
import type { ComponentType } from 'preact';
import { enregistrerCoucheRetour } from '../../shell/couches-retour';
import { documentAffiche, fermerDocument, statutVisualiseur, visualiseurOuvert, type ProprietesVisualiseur } from './etat';

enregistrerCoucheRetour({ nom: 'visualiseur-a4', priorite: 50, ouverte: visualiseurOuvert, fermer: fermerDocument });

const composant = signal<ComponentType<ProprietesVisualiseur> | null>(null);
let chargement: Promise<void> | undefined;

function charger(): void {
  chargement ??= import('./Visualiseur')
    .then((m) => {
      composant.value = m.Visualiseur;
    })
    .catch(() => {
      chargement = undefined;
      fermerDocument();
    });
}

export function CoucheVisualiseur() {
  const p = documentAffiche.value;
  if (!p) return null;
  const Visualiseur = composant.value;
  if (!Visualiseur) {
    charger();
    return null;
  }
  return <Visualiseur {...p} statutOperation={statutVisualiseur.value} />;
}
