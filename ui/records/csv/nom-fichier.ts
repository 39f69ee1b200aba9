// Name of an exported CSV file: the module id and today's date, e.g. "module1-01-12-2026.csv".
import { dateDuJour } from '../catalogue';

export function nomFichierCsv(idModule: string, maintenant: Date = new Date()): string {
  return `${idModule}-${dateDuJour(maintenant).replace(/\//g, '-')}.csv`;
}
