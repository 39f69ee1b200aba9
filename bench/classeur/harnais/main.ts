// Exposes the workbook and CSV operations, the import and the database to the workbook benchmark.
import * as classeur from '../../../ui/records/classeur';
import * as csv from '../../../ui/records/csv';
import * as importation from '../../../ui/records/import';
import * as catalogue from '../../../ui/records/catalogue';
import * as db from '../../../ui/records/db';

const api = { classeur, csv, importation, catalogue, db };
declare global {
  interface Window {
    quorixClasseur: typeof api;
  }
}
window.quorixClasseur = api;
document.body.dataset.pret = 'oui';
