// Default values of new records: generated reference numbers and today's date.
import { dateDuJour } from '../dates/conversions';

export { dateDuJour };

/**
 * Generated reference number: prefix, four-digit year, "-", last four digits of the time in ms
 * since 1970 (for example "DOS-2026-4821"). Not unique on its own; users may edit it.
 */
export function numeroGenere(prefixe: string, maintenant: Date = new Date()): string {
  const annee = String(maintenant.getFullYear()).padStart(4, '0');
  const fin = String(Math.abs(maintenant.getTime()) % 10000).padStart(4, '0');
  return `${prefixe}${annee}-${fin}`;
}

/** An `auto` generator giving a fresh number with this prefix. */
export function generateurNumero(prefixe: string): (maintenant?: Date) => string {
  return (maintenant) => numeroGenere(prefixe, maintenant);
}

/** The `auto` generator of date fields. */
export const generateurDateDuJour = (maintenant?: Date): string => dateDuJour(maintenant);
