// Amounts written out in French words, as a quote or an invoice states its total ("Arrêté le
// présent devis à la somme de trois cent cinquante mille francs CFA"). Traditional spelling:
// hyphens under one hundred only, "et un" / "et onze" after the tens up to sixty, "quatre-vingts"
// and "deux cents" plural only at the end of the number or before "millions"/"milliards"
// (nouns), never before "mille" (an adjective); "un million de francs" when the number ends on
// a million or a milliard.

const UNITES = [
  'zéro', 'un', 'deux', 'trois', 'quatre', 'cinq', 'six', 'sept', 'huit', 'neuf',
  'dix', 'onze', 'douze', 'treize', 'quatorze', 'quinze', 'seize', 'dix-sept', 'dix-huit', 'dix-neuf',
] as const;
const DIZAINES = ['', '', 'vingt', 'trente', 'quarante', 'cinquante', 'soixante'] as const;

/** The largest amount written out: just under a thousand milliards. */
export const MONTANT_MAX_EN_LETTRES = 999_999_999_999;

/** 1 to 99. `final`: nothing follows but nouns, so "quatre-vingts" keeps its s. */
function moinsDeCent(n: number, final: boolean): string {
  if (n < 20) return UNITES[n]!;
  const dizaine = Math.floor(n / 10);
  const unite = n % 10;
  if (dizaine === 7 || dizaine === 9) {
    // soixante-dix…soixante-dix-neuf, quatre-vingt-dix…quatre-vingt-dix-neuf
    const base = dizaine === 7 ? 'soixante' : 'quatre-vingt';
    const reste = n - (dizaine === 7 ? 60 : 80);
    return dizaine === 7 && reste === 11 ? 'soixante et onze' : `${base}-${UNITES[reste]}`;
  }
  if (dizaine === 8) return unite === 0 ? (final ? 'quatre-vingts' : 'quatre-vingt') : `quatre-vingt-${UNITES[unite]}`;
  if (unite === 0) return DIZAINES[dizaine]!;
  if (unite === 1) return `${DIZAINES[dizaine]} et un`;
  return `${DIZAINES[dizaine]}-${UNITES[unite]}`;
}

/** 1 to 999; `final` as above (false before "mille"). */
function moinsDeMille(n: number, final: boolean): string {
  const centaines = Math.floor(n / 100);
  const reste = n % 100;
  const mots: string[] = [];
  if (centaines === 1) mots.push('cent');
  else if (centaines > 1) mots.push(`${UNITES[centaines]} ${reste === 0 && final ? 'cents' : 'cent'}`);
  if (reste > 0) mots.push(moinsDeCent(reste, final));
  return mots.join(' ');
}

/** A whole number from 0 to MONTANT_MAX_EN_LETTRES in words. */
export function nombreEnLettres(n: number): string {
  if (n === 0) return UNITES[0];
  const milliards = Math.floor(n / 1e9);
  const millions = Math.floor(n / 1e6) % 1000;
  const milliers = Math.floor(n / 1e3) % 1000;
  const unites = n % 1000;
  const mots: string[] = [];
  if (milliards > 0) mots.push(milliards === 1 ? 'un milliard' : `${moinsDeMille(milliards, true)} milliards`);
  if (millions > 0) mots.push(millions === 1 ? 'un million' : `${moinsDeMille(millions, true)} millions`);
  if (milliers > 0) mots.push(milliers === 1 ? 'mille' : `${moinsDeMille(milliers, false)} mille`);
  if (unites > 0) mots.push(moinsDeMille(unites, true));
  return mots.join(' ');
}

/** How a currency label reads in words, singular and plural. */
function nomDevise(devise: string): { un: string; plusieurs: string } {
  const d = devise.trim().toUpperCase();
  if (d === 'FCFA' || d === 'XAF' || d === 'XOF' || d === 'CFA') return { un: 'franc CFA', plusieurs: 'francs CFA' };
  if (d === 'CDF') return { un: 'franc congolais', plusieurs: 'francs congolais' };
  const tel = devise.trim() || 'FCFA';
  return tel === 'FCFA' ? { un: 'franc CFA', plusieurs: 'francs CFA' } : { un: tel, plusieurs: tel };
}

export type MontantEnLettres = { ok: true; texte: string } | { ok: false; message: string };

/**
 * The amount and its currency in words ("trois cent cinquante mille francs CFA"). Only whole,
 * non-negative amounts are written: documents state whole francs, so an amount with centimes is
 * refused rather than rounded out of sight.
 */
export function montantEnLettres(montant: number, devise: string): MontantEnLettres {
  if (typeof montant !== 'number' || !Number.isFinite(montant)) return { ok: false, message: 'Montant illisible : il ne peut pas être écrit en lettres.' };
  if (montant < 0) return { ok: false, message: 'Montant négatif : il ne peut pas être écrit en lettres.' };
  if (!Number.isInteger(montant)) return { ok: false, message: `Montant avec centimes (${String(montant).replace('.', ',')}) : les devis et factures n'indiquent que des montants entiers.` };
  if (montant > MONTANT_MAX_EN_LETTRES) return { ok: false, message: 'Montant trop grand pour être écrit en lettres.' };
  const nom = nomDevise(devise);
  const mots = nombreEnLettres(montant);
  // "un million de francs", "deux milliards de francs": a number ending on those nouns takes "de".
  const de = montant >= 1e6 && montant % 1e6 === 0 ? ' de' : '';
  return { ok: true, texte: `${mots}${de} ${montant <= 1 ? nom.un : nom.plusieurs}` };
}
