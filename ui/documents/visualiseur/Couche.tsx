// The documents' global layer: the A4 viewer, nothing while no document is shown; the viewer
// itself is loaded with the first document. The back rule closes it like any other layer. Once
// a session's frame is drawn, it also loads the workspace's document views ahead of their use.
import { useEffect } from 'preact/hooks';
import { composantDiffere } from '../../base/differe';
import { enregistrerCoucheRetour } from '../../base/couches-retour';
import { prechargerVuesDocuments } from '../vues-differees';
import { documentAffiche, fermerDocument, statutVisualiseur, visualiseurOuvert } from './etat';

enregistrerCoucheRetour({ nom: 'visualiseur-a4', priorite: 50, ouverte: visualiseurOuvert, fermer: fermerDocument });

// A viewer that cannot load closes the request instead of leaving it pending.
const Visualiseur = composantDiffere(() => import('./Visualiseur').then((m) => m.Visualiseur), fermerDocument);

export function CoucheVisualiseur() {
  useEffect(prechargerVuesDocuments, []);
  const p = documentAffiche.value;
  if (!p) return null;
  return <Visualiseur {...p} statutOperation={statutVisualiseur.value} />;
}
