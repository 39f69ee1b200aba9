// The main device's side of LAN sharing: snapshot, synchronisation cycle and its timer.
export { construireSnapshot, IDENTIFIANT_PAQUET, oublierCacheSnapshot } from './snapshot';
export { cycleSynchronisation, demanderCycle, partageActif, PERIODE_CYCLE_MS, cycleEnCours, remplacerEcritures } from './cycle';
export { installerCycleWifi } from './minuterie';
