// The owner's line for each account whose sign-ins were refused on the LAN server. Pure.
import { heureComplete } from '../../../accounts/equipe/regles';
import type { TentativeConnexion } from '../hote/documents';

const pluriel = (n: number, mot: string) => `${n} ${mot}${n > 1 ? 's' : ''}`;

/** "awa : 12 échecs depuis 4 adresses (10.0.0.7, 10.0.0.9, …), le dernier à 14:05:32", then the pause if any. */
export function ligneTentative(t: TentativeConnexion, maintenantMs: number): string {
  const total = Math.max(t.nombreAdresses, t.adresses.length);
  const liste = t.adresses.join(', ') + (total > t.adresses.length ? ', …' : '');
  let ligne = `${t.identifiant} : ${pluriel(t.echecs, 'échec')} depuis ${pluriel(total, 'adresse')}`;
  if (liste) ligne += ` (${liste})`;
  ligne += `, le dernier à ${heureComplete(t.dernierEchecMs)}`;
  if (t.suspenduJusquMs > maintenantMs) {
    ligne += ` · connexion suspendue jusqu'à ${heureComplete(t.suspenduJusquMs)} pour les appareils qui ne s'y sont jamais connectés`;
  }
  return ligne;
}
