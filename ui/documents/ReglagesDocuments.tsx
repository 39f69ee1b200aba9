// The settings screen's block "Orientation par défaut des impressions et exports PDF": one
// selector per kind and the reset button. The settings screen mounts it and shows `onMessage`.
import { useState } from 'preact/hooks';
import { motOrientation } from './geometrie';
import { lireOrientations, memoriserOrientation, MESSAGE_ORIENTATIONS_RETABLIES, retablirOrientations } from './orientations';
import { SelecteurOrientation } from './SelecteurOrientation';
import type { Orientation, TypeDocument } from './types';

const LIGNES: readonly { libelle: string; type: TypeDocument; message: string }[] = [
  { libelle: 'Fiches individuelles', type: 'fiche', message: 'Orientation des fiches individuelles enregistrée : ' },
  { libelle: 'États récapitulatifs & tableaux', type: 'liste', message: 'Orientation des états récapitulatifs enregistrée : ' },
  { libelle: 'Fiches vierges terrain (PDF)', type: 'vierge', message: 'Orientation des fiches vierges enregistrée : ' },
];

/** Read again each time the block is mounted (each opening of the settings screen). */
export function ReglagesDocuments({ onMessage }: { onMessage(message: string): void }) {
  const [orientations, setOrientations] = useState(lireOrientations);
  const changer = (type: TypeDocument, message: string) => (o: Orientation) => {
    setOrientations(memoriserOrientation(type, o));
    onMessage(message + motOrientation(o) + '.');
  };
  return (
    <section class="quorix-bloc-parametres" data-testid="bloc-orientation-parametres">
      <h3>Orientation par défaut des impressions et exports PDF</h3>
      <p>
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers PDF. Vous pouvez aussi la
        modifier à tout moment juste avant d'imprimer ou d'exporter.
      </p>
      {LIGNES.map((l) => (
        <div key={l.type} class="quorix-ligne-parametre">
          <span>{l.libelle}</span>
          <SelecteurOrientation
            valeur={orientations[l.type]}
            typeDocument={l.type}
            testIdPrefix={'param-orientation-' + l.type}
            onChange={changer(l.type, l.message)}
          />
        </div>
      ))}
      <button
        type="button"
        class="quorix-bouton"
        data-testid="btn-reset-orientation"
        onClick={() => {
          setOrientations(retablirOrientations());
          onMessage(MESSAGE_ORIENTATIONS_RETABLIES);
        }}
      >
        Rétablir les recommandations (Portrait / Paysage)
      </button>
    </section>
  );
}
