// Light and dark themes, remembered per device and per account.
import { ecrireCle, stockageLocal, type Stockage } from '../base/stockage';

export type Theme = 'clair' | 'sombre';

export const CLE_THEME = 'quorix-theme';

function estTheme(v: unknown): v is Theme {
  return v === 'clair' || v === 'sombre';
}

/** The account's own choice, else the device's last choice, else light. */
export function lireTheme(compteId?: string | null, stockage: Stockage | undefined = stockageLocal()): Theme {
  try {
    if (compteId) {
      const propre = stockage?.getItem(`${CLE_THEME}-${compteId}`);
      if (estTheme(propre)) return propre;
    }
    return stockage?.getItem(CLE_THEME) === 'sombre' ? 'sombre' : 'clair';
  } catch {
    return 'clair';
  }
}

export function appliquerTheme(
  theme: Theme,
  compteId?: string | null,
  stockage: Stockage | undefined = stockageLocal(),
  racine: HTMLElement | undefined = globalThis.document?.documentElement,
): void {
  racine?.setAttribute('data-theme', theme);
  ecrireCle(stockage, CLE_THEME, theme);
  if (compteId) ecrireCle(stockage, `${CLE_THEME}-${compteId}`, theme);
}

export function themeInverse(theme: Theme): Theme {
  return theme === 'sombre' ? 'clair' : 'sombre';
}
