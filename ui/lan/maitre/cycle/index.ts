// The main device's side of LAN sharing: snapshot, synchronisation cycle and its timer.
export { construireSnapshot, oublierCacheSnapshot } from './snapshot';
export { cycleSynchronisation, cycleFinal, reprendreChangementsEnAttente, demanderCycle, partageActif, PERIODE_CYCLE_MS, cycleEnCours } from './cycle';
export { installerCycleWifi, DELAI_CYCLE_FINAL_MS } from './minuterie';
