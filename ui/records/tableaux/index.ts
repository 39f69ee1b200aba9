// Home charts and the figures behind them. The view (`TableauxAccueil`, with the chart library)
// is meant to be imported lazily; the pure figures can be imported anywhere.
export * from './donnees';
export { chargerFichesTableaux, type FichesTableaux } from './useDonneesTableaux';
