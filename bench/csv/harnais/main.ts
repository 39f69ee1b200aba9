// Exposes the CSV operations and the database to the CSV benchmark.
import * as csv from '../../../ui/records/csv';
import * as catalogue from '../../../ui/records/catalogue';
import * as db from '../../../ui/records/db';

const api = { csv, catalogue, db };
declare global {
  interface Window {
    quorixCsv: typeof api;
  }
}
window.quorixCsv = api;
document.body.dataset.pret = 'oui';
