// Drafts of unfinished new records: one per module and mode, kept in the browser's local
// storage of this device. Storage errors are ignored.
import type { ValeursFiche } from '../catalogue/types';
import { ecrireCle, lireCle, stockageLocal, supprimerCle, type Stockage } from '../../base/stockage';
import { lireTexteBrouillon } from './valeurs';

export function cleBrouillon(moduleId: string, modeFormation: boolean): string {
  return `quorix-draft-${moduleId}-${modeFormation ? 'form' : 'op'}`;
}

export function lireBrouillon(cle: string, stockage: Stockage | undefined = stockageLocal()): ValeursFiche {
  return lireTexteBrouillon(lireCle(stockage, cle));
}

export function ecrireBrouillon(cle: string, valeurs: ValeursFiche, stockage: Stockage | undefined = stockageLocal()): void {
  let texte: string;
  try {
    texte = JSON.stringify(valeurs);
  } catch {
    return;
  }
  ecrireCle(stockage, cle, texte);
}

export function supprimerBrouillon(cle: string, stockage: Stockage | undefined = stockageLocal()): void {
  supprimerCle(stockage, cle);
}
