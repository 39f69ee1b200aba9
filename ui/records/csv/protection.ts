// Formula protection of exported text cells. A spreadsheet opening the file runs any cell that
// starts with "=", "+", "-", "@", a tab or a carriage return as a formula, so a client name typed
// by any team member could execute on the owner's machine. Such text gets a leading apostrophe
// (the usual way to force text); the import removes it again, so a round trip is exact. A phone
// number written with its country code ("+242 06 123 45 67") is not a formula a spreadsheet can
// run (digits and spaces only: no function, no reference) and is written as it is, since the
// apostrophe would show in the spreadsheet.

/** Text that one leading apostrophe protects: any run of apostrophes, then a formula trigger.
 * Texts that already start with apostrophes get one more, so the import gives them back unchanged. */
const TEXTE_A_PROTEGER = /^'*[=+\-@\t\r]/;
/** What an export produced for such text: at least one apostrophe, then a trigger. */
const TEXTE_PROTEGE = /^'+[=+\-@\t\r]/;

/** "+", then 8 to 15 digits in groups separated by single spaces (or no-break spaces). */
const TELEPHONE = /^\+\d{1,4}(?:[ \u00a0]\d{1,4}){1,7}$/;

/** A phone number with its country code, which spreadsheets show as text without running anything. */
export function estTelephoneInternational(texte: string): boolean {
  if (!TELEPHONE.test(texte)) return false;
  const chiffres = texte.replace(/\D/g, '').length;
  return chiffres >= 8 && chiffres <= 15;
}

/** The cell text with its protecting apostrophe when a spreadsheet could read it as a formula. */
export function protegerFormule(texte: string): string {
  return TEXTE_A_PROTEGER.test(texte) && !estTelephoneInternational(texte) ? `'${texte}` : texte;
}

/** An imported cell without the apostrophe that an export put before a formula trigger. */
export function retirerProtection(texte: string): string {
  return TEXTE_PROTEGE.test(texte) ? texte.slice(1) : texte;
}
