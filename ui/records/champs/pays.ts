// Supported countries with their calling code and currency. Choosing a country sets the
// organisation's `paysCode` and its currency label `devise`.

export interface Pays {
  /** Country name shown to the user. */
  readonly nom: string;
  /** ISO 3166 two-letter code (stored as `paysCode`). */
  readonly code: string;
  /** International calling code with "+". */
  readonly indicatif: string;
  /** ISO 4217 currency code. */
  readonly devise: string;
  /** Currency label shown after amounts (stored as `devise`). */
  readonly deviseAffichee: string;
}

const pays = (nom: string, code: string, indicatif: string, devise: string, deviseAffichee: string): Pays =>
  Object.freeze({ nom, code, indicatif, devise, deviseAffichee });

/** The country table, in display order. */
export const PAYS: readonly Pays[] = Object.freeze([
  pays('Cameroun', 'CM', '+237', 'XAF', 'FCFA'),
  pays('République centrafricaine', 'CF', '+236', 'XAF', 'FCFA'),
  pays('République du Congo', 'CG', '+242', 'XAF', 'FCFA'),
  pays('Gabon', 'GA', '+241', 'XAF', 'FCFA'),
  pays('Tchad', 'TD', '+235', 'XAF', 'FCFA'),
  pays('Bénin', 'BJ', '+229', 'XOF', 'FCFA'),
  pays('Burkina Faso', 'BF', '+226', 'XOF', 'FCFA'),
  pays("Côte d'Ivoire", 'CI', '+225', 'XOF', 'FCFA'),
  pays('Mali', 'ML', '+223', 'XOF', 'FCFA'),
  pays('Niger', 'NE', '+227', 'XOF', 'FCFA'),
  pays('Sénégal', 'SN', '+221', 'XOF', 'FCFA'),
  pays('Togo', 'TG', '+228', 'XOF', 'FCFA'),
  pays('République démocratique du Congo', 'CD', '+243', 'CDF', 'CDF'),
]);

/** The fallback country: "République du Congo", the table's third row. */
export const PAYS_PAR_DEFAUT: Pays = PAYS[2]!;

/** The currency label used when none is set. */
export const DEVISE_PAR_DEFAUT = 'FCFA';

/** The row with this code (case and surrounding spaces ignored), or the default country. */
export function paysParCode(code: unknown): Pays {
  const cherche = typeof code === 'string' ? code.trim().toUpperCase() : '';
  return PAYS.find((p) => p.code === cherche) ?? PAYS_PAR_DEFAUT;
}
