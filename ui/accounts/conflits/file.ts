// The queue of conflicts waiting for the user (the `conflits` signal of etat.ts). LAN conflicts may
// hold the only copy of a collaborator's edit, so they are also kept in localStorage until
// settled: "Reporter", the back key or a reload hide them, they do not lose them.
import { conflits } from './etat';
import { ecrireCle, lireCle, stockageLocal, supprimerCle } from '../../base/stockage';
import type { ConflitSync } from './types';
import { estObjet } from '../../base/lecteurs';

/** Stored LAN conflicts, settled or not yet. */
export const CLE_CONFLITS_WIFI = 'quorix-conflits-wifi-v1';

const cleConflit = (c: Pick<ConflitSync, 'source' | 'table' | 'id'>) => `${c.source}|${c.table}|${c.id}`;

/** A stored or handed-in list read as conflicts; malformed items are dropped. */
export function normaliserConflits(valeur: unknown): ConflitSync[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(
    (c): c is ConflitSync =>
      estObjet(c) &&
      (c.source === 'wifi' || c.source === 'paquet') &&
      typeof c.table === 'string' &&
      typeof c.id === 'string' &&
      c.id !== '' &&
      estObjet(c.local) &&
      estObjet(c.distant),
  );
}

function lireStockes(): ConflitSync[] {
  const texte = lireCle(stockageLocal(), CLE_CONFLITS_WIFI);
  if (!texte) return [];
  try {
    return normaliserConflits(JSON.parse(texte)).filter((c) => c.source === 'wifi');
  } catch {
    return [];
  }
}

function ecrireStockes(liste: ConflitSync[]): void {
  if (liste.length === 0) supprimerCle(stockageLocal(), CLE_CONFLITS_WIFI);
  else ecrireCle(stockageLocal(), CLE_CONFLITS_WIFI, JSON.stringify(liste));
}

/** `ajouts` laid over `liste`: the same conflict (source, table, id) is replaced in place. */
function fusionner(liste: readonly ConflitSync[], ajouts: readonly ConflitSync[]): ConflitSync[] {
  const parCle = new Map<string, ConflitSync>();
  for (const c of liste) parCle.set(cleConflit(c), c);
  for (const c of ajouts) parCle.set(cleConflit(c), c);
  return [...parCle.values()];
}

/** Queues conflicts (the dialog opens on the first); a conflict already queued is refreshed. */
export function ajouterConflits(nouveaux: readonly ConflitSync[]): void {
  const valides = normaliserConflits(nouveaux);
  if (valides.length === 0) return;
  const wifi = valides.filter((c) => c.source === 'wifi');
  if (wifi.length > 0) ecrireStockes(fusionner(lireStockes(), wifi));
  conflits.value = fusionner(conflits.value, valides);
}

/** A settled conflict leaves the queue and the storage. */
export function retirerConflit(c: Pick<ConflitSync, 'source' | 'table' | 'id'>): void {
  const cle = cleConflit(c);
  conflits.value = conflits.value.filter((x) => cleConflit(x) !== cle);
  if (c.source === 'wifi') ecrireStockes(lireStockes().filter((x) => cleConflit(x) !== cle));
}

/** "Reporter" and the back key: the dialog closes; stored LAN conflicts come back at the next start. */
export function reporterConflits(): void {
  conflits.value = [];
}

/** At start: the LAN conflicts still waiting are queued again. */
export function restaurerConflitsEnAttente(): void {
  const stockes = lireStockes();
  if (stockes.length > 0) conflits.value = fusionner(conflits.value, stockes);
}
