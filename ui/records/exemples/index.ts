// Sample records of the five modules: generation and erasure, with their journal entries.
//
// The home screen's "Charger des exemples (5 modules)" button and the settings buttons call
// `genererExemples(auteur)` / `effacerExemples(auteur)` with the signed-in account's
// `identifiant`, then refresh their counts; the settings show `texteExemplesCrees(n)` or
// `texteExemplesSupprimes(n)`. Both operations reject on a storage error (nothing is written).
export {
  genererExemples,
  effacerExemples,
  fichesExemples,
  idExemple,
  texteExemplesCrees,
  texteExemplesSupprimes,
  ACTION_GENERATION,
  ACTION_EFFACEMENT,
  CIBLE_EXEMPLES,
} from './exemples';
