// The six-digit PIN shared by every PIN field.

export const LONGUEUR_PIN = 6;

/** What a PIN field keeps of what was typed: the digits only, at most six. */
export function filtrerPin(saisie: string): string {
  return saisie.replace(/\D+/g, '').slice(0, LONGUEUR_PIN);
}

export function pinComplet(pin: string): boolean {
  return /^\d{6}$/.test(pin);
}
