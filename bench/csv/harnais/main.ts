// Exposes the CSV operations, the import and the database to the CSV benchmark.
import * as csv from '../../../ui/records/csv';
import * as importation from '../../../ui/records/import';
import * as catalogue from '../../../ui/records/catalogue';
import * as db from '../../../ui/records/db';

const api = { csv, importation, catalogue, db };
declare global {
  interface Window {
    quorixCsv: typeof api;
  }
}
window.quorixCsv = api;
document.body.dataset.pret = 'oui';
