// Global layers: dialogs that any screen can raise (conflicts, backup, the document viewer…).
// Each renders nothing while inactive; a feature adds its layer here, one entry, and registers
// how the back rule closes it (couches-retour.ts).
import type { ComponentType } from 'preact';
import { CoucheConflits } from '../../accounts/conflits/CoucheConflits';
import { ModaleSauvegarde } from '../../accounts/sauvegarde/ModaleSauvegarde';
import { DialogueProtection } from './DialogueProtection';
import { CoucheVisualiseur } from '../../documents/visualiseur/Couche';

export const COUCHES_GLOBALES: readonly ComponentType[] = [DialogueProtection, CoucheConflits, ModaleSauvegarde, CoucheVisualiseur];

export function CouchesGlobales() {
  return (
    <>
      {COUCHES_GLOBALES.map((Couche, i) => (
        <Couche key={i} />
      ))}
    </>
  );
}
