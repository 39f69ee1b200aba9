// Exposes the workbook and CSV operations and the database to the workbook benchmark.
import * as classeur from '../../../ui/records/classeur';
import * as csv from '../../../ui/records/csv';
import * as catalogue from '../../../ui/records/catalogue';
import * as db from '../../../ui/records/db';

const api = { classeur, csv, catalogue, db };
declare global {
  interface Window {
    quorixClasseur: typeof api;
  }
}
window.quorixClasseur = api;
document.body.dataset.pret = 'oui';
