// Form display preferences (field height and label gap), remembered per layout and per account.
import { estAffichageTelephone } from '../base/disposition';
import { ecrireCle, stockageLocal, type Stockage } from '../base/stockage';

export interface PreferencesAffichage {
  hauteurChampPx: number;
  espacementLibellePx: number;
}

interface PreferencesStockees extends PreferencesAffichage {
  personnaliseParUtilisateur: boolean;
  versionSchema: 2;
}

export const CLE_AFFICHAGE = 'quorix-form-affichage';
export const CLE_AFFICHAGE_TELEPHONE = 'quorix-form-affichage-android';

export const HAUTEUR_MIN = 40;
export const HAUTEUR_MAX = 56;
export const ESPACEMENT_MIN = 2;
export const ESPACEMENT_MAX = 16;

const DEFAUT_BUREAU: PreferencesAffichage = { hauteurChampPx: 44, espacementLibellePx: 8 };
const DEFAUT_TELEPHONE: PreferencesAffichage = { hauteurChampPx: 40, espacementLibellePx: 2 };

export function affichageParDefaut(telephone: boolean = estAffichageTelephone()): PreferencesAffichage {
  return { ...(telephone ? DEFAUT_TELEPHONE : DEFAUT_BUREAU) };
}

export function cleAffichage(telephone: boolean): string {
  return telephone ? CLE_AFFICHAGE_TELEPHONE : CLE_AFFICHAGE;
}

const borner = (v: number, bas: number, haut: number) => Math.min(haut, Math.max(bas, v));

/** A stored number; zero, non-numbers and absence give the default (0 is not a usable size). */
function nombreOuDefaut(v: unknown, defaut: number): number {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) && n !== 0 ? n : defaut;
}

/** Normalises a parsed stored value against the defaults of a layout. */
export function normaliserAffichage(brut: unknown, defaut: PreferencesAffichage): PreferencesAffichage {
  const o = brut && typeof brut === 'object' ? (brut as Record<string, unknown>) : {};
  return {
    hauteurChampPx: borner(nombreOuDefaut(o.hauteurChampPx, defaut.hauteurChampPx), HAUTEUR_MIN, HAUTEUR_MAX),
    espacementLibellePx: borner(nombreOuDefaut(o.espacementLibellePx, defaut.espacementLibellePx), ESPACEMENT_MIN, ESPACEMENT_MAX),
  };
}

function enregistrement(p: PreferencesAffichage, personnalise: boolean): string {
  const valeur: PreferencesStockees = { ...p, personnaliseParUtilisateur: personnalise, versionSchema: 2 };
  return JSON.stringify(valeur);
}

export function lireAffichage(
  compteId?: string | null,
  telephone: boolean = estAffichageTelephone(),
  stockage: Stockage | undefined = stockageLocal(),
): PreferencesAffichage {
  const defaut = affichageParDefaut(telephone);
  const cle = cleAffichage(telephone);
  try {
    const brut = (compteId ? stockage?.getItem(`${cle}-${compteId}`) : null) ?? stockage?.getItem(cle) ?? null;
    if (brut === null) return defaut;
    const objet: unknown = JSON.parse(brut);
    const lu = normaliserAffichage(objet, defaut);
    const personnalise = !!objet && typeof objet === 'object' && (objet as Record<string, unknown>).personnaliseParUtilisateur === true;
    // The desktop defaults stored before the phone layout existed are replaced by the phone's own.
    if (telephone && !personnalise && lu.hauteurChampPx === 44 && lu.espacementLibellePx === 8) {
      const texte = enregistrement(DEFAUT_TELEPHONE, false);
      ecrireCle(stockage, cle, texte);
      if (compteId) ecrireCle(stockage, `${cle}-${compteId}`, texte);
      return { ...DEFAUT_TELEPHONE };
    }
    return lu;
  } catch {
    return defaut;
  }
}

function drapeauStocke(stockage: Stockage | undefined, cle: string): boolean | undefined {
  try {
    const brut = stockage?.getItem(cle);
    if (brut == null) return undefined;
    const o: unknown = JSON.parse(brut);
    return !!o && typeof o === 'object' && (o as Record<string, unknown>).personnaliseParUtilisateur === true;
  } catch {
    return undefined;
  }
}

/** Applies the preferences to the root element and stores them for the layout and the account. */
export function appliquerAffichage(
  preferences: PreferencesAffichage,
  compteId?: string | null,
  personnalise?: boolean,
  telephone: boolean = estAffichageTelephone(),
  stockage: Stockage | undefined = stockageLocal(),
  racine: HTMLElement | undefined = globalThis.document?.documentElement,
): PreferencesAffichage {
  const p = normaliserAffichage(preferences, affichageParDefaut(telephone));
  racine?.style.setProperty('--quorix-field-height', `${p.hauteurChampPx}px`);
  racine?.style.setProperty('--quorix-label-gap', `${p.espacementLibellePx}px`);
  const cle = cleAffichage(telephone);
  const drapeau =
    personnalise ?? (compteId ? drapeauStocke(stockage, `${cle}-${compteId}`) : undefined) ?? drapeauStocke(stockage, cle) ?? false;
  const texte = enregistrement(p, drapeau);
  ecrireCle(stockage, cle, texte);
  if (compteId) ecrireCle(stockage, `${cle}-${compteId}`, texte);
  return p;
}
