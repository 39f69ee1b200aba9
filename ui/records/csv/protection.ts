// Formula protection of exported text cells. A spreadsheet opening the file runs any cell that
// starts with "=", "+", "-", "@", a tab or a carriage return as a formula, so a client name typed
// by any team member could execute on the owner's machine. Such text gets a leading apostrophe
// (the usual way to force text); the import removes it again, so a round trip is exact.

/** Text that one leading apostrophe protects: any run of apostrophes, then a formula trigger.
 * Texts that already start with apostrophes get one more, so the import gives them back unchanged. */
const TEXTE_A_PROTEGER = /^'*[=+\-@\t\r]/;
/** What an export produced for such text: at least one apostrophe, then a trigger. */
const TEXTE_PROTEGE = /^'+[=+\-@\t\r]/;

/** The cell text with its protecting apostrophe when a spreadsheet could read it as a formula. */
export function protegerFormule(texte: string): string {
  return TEXTE_A_PROTEGER.test(texte) ? `'${texte}` : texte;
}

/** An imported cell without the apostrophe that an export put before a formula trigger. */
export function retirerProtection(texte: string): string {
  return TEXTE_PROTEGE.test(texte) ? texte.slice(1) : texte;
}
