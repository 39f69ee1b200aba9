// Automatic end of a session: after a limit without pointer or key presses (checked every poll
// period) or after the page stayed hidden that long. The caller decides what ending means (lock
// on the main device, disconnect on a collaborator device).
import { expirationArrierePlan, expirationInactivite } from './session';

export interface OptionsSurveillance {
  limite: number;
  periode: number;
  surInactivite(): void;
  surArrierePlan(): void;
}

/** Arms the listeners and the poll; returns the function that removes them all. */
export function surveillerInactivite(
  { limite, periode, surInactivite, surArrierePlan }: OptionsSurveillance,
  fenetre: Window = window,
  doc: Document = document,
): () => void {
  let derniereSaisie = Date.now();
  let masqueDepuis: number | null = null;
  let termine = false;

  const terminer = (action: () => void) => {
    if (termine) return;
    termine = true;
    arreter();
    action();
  };
  const saisie = () => {
    derniereSaisie = Date.now();
  };
  const controle = () => {
    if (expirationInactivite(Date.now(), derniereSaisie, limite)) terminer(surInactivite);
  };
  const visibilite = () => {
    if (doc.visibilityState === 'hidden') {
      masqueDepuis = Date.now();
      return;
    }
    if (expirationArrierePlan(Date.now(), masqueDepuis, limite)) terminer(surArrierePlan);
    else masqueDepuis = null;
  };

  // Capture phase: a screen that stops propagation must not hide an input from the lock.
  fenetre.addEventListener('pointerdown', saisie, true);
  fenetre.addEventListener('keydown', saisie, true);
  doc.addEventListener('visibilitychange', visibilite);
  const minuterie = fenetre.setInterval(controle, periode);

  function arreter() {
    fenetre.removeEventListener('pointerdown', saisie, true);
    fenetre.removeEventListener('keydown', saisie, true);
    doc.removeEventListener('visibilitychange', visibilite);
    fenetre.clearInterval(minuterie);
  }
  return () => {
    termine = true;
    arreter();
  };
}
