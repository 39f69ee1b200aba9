// Name of an exported workbook: the module id and the time in milliseconds, e.g.
// "module1-1765700000000.xlsx", so two exports of one day never overwrite each other.
export function nomFichierClasseur(idModule: string, maintenant: Date = new Date()): string {
  return `${idModule}-${String(maintenant.getTime()).padStart(13, '0')}.xlsx`;
}
