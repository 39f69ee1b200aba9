// The conflicts waiting for the user: kept in the database (`meta`, both devices) until a person
// settles them, shown by the dialog's queue. "Reporter", the back key or a reload hide them; the
// banner's count brings them back. The first list a LAN conflict joins may hold the only copy of
// a collaborator's edit, so it is stored before anything else forgets that edit.
import { lireCle, stockageLocal, supprimerCle } from '../../base/stockage';
import { lireEtEcrire, lireMeta } from '../../records/db';
import { conflits, conflitsEnAttente } from './etat';
import { CLE_CONFLITS, cleConflit, fusionnerConflits, normaliserConflits, sansConflit } from './liste';
import type { ConflitSync } from './types';

/** Where an earlier version kept LAN conflicts (localStorage): taken over at start. */
export const CLE_CONFLITS_WIFI = 'quorix-conflits-wifi-v1';

/** Changes the stored list in one transaction and returns it. */
async function modifierStockes(changer: (liste: ConflitSync[]) => ConflitSync[]): Promise<ConflitSync[]> {
  return lireEtEcrire(['meta'], async (l) => {
    const liste = changer(normaliserConflits(await l.entree<{ valeur: unknown }>('meta', CLE_CONFLITS).then((e) => e?.valeur)));
    return { entrees: [{ store: 'meta', entree: { cle: CLE_CONFLITS, valeur: liste } }], resultat: liste };
  });
}

/** Shows conflicts already stored (the cycle stores its own with the change they hold). */
export function montrerConflits(nouveaux: readonly ConflitSync[], stockes?: readonly ConflitSync[]): void {
  const valides = normaliserConflits(nouveaux);
  conflitsEnAttente.value = stockes ? [...stockes] : fusionnerConflits(conflitsEnAttente.value, valides);
  if (valides.length > 0) conflits.value = fusionnerConflits(conflits.value, valides);
}

/**
 * Keeps conflicts and opens the dialog on them. Shown even when storing fails, then rejects: a
 * caller about to forget the change a conflict holds must keep it instead.
 */
export async function ajouterConflits(nouveaux: readonly ConflitSync[]): Promise<void> {
  const valides = normaliserConflits(nouveaux);
  if (valides.length === 0) return;
  montrerConflits(valides);
  montrerConflits([], await modifierStockes((liste) => fusionnerConflits(liste, valides)));
}

/** A settled conflict leaves the list and the storage. */
export async function retirerConflit(c: ConflitSync): Promise<void> {
  const cle = cleConflit(c);
  conflits.value = conflits.value.filter((x) => cleConflit(x) !== cle);
  conflitsEnAttente.value = sansConflit(conflitsEnAttente.value, c);
  montrerConflits([], await modifierStockes((liste) => sansConflit(liste, c)));
}

/** Rewrites every waiting conflict through `changer` (storage and both lists). */
export async function reecrireConflits(changer: (liste: readonly ConflitSync[]) => ConflitSync[]): Promise<void> {
  conflits.value = changer(conflits.value);
  montrerConflits([], await modifierStockes((liste) => changer(liste)));
}

/** "Reporter" and the back key: the dialog closes; the conflicts stay waiting. */
export function reporterConflits(): void {
  conflits.value = [];
}

/** The banner's button: the dialog opens again on every waiting conflict. */
export function rouvrirConflits(): void {
  conflits.value = [...conflitsEnAttente.value];
}

/** At start: the waiting conflicts (and those an earlier version kept in localStorage) open the dialog. */
export async function restaurerConflitsEnAttente(): Promise<void> {
  const anciens = lireAnciens();
  let stockes: ConflitSync[];
  try {
    stockes = anciens.length > 0 ? await modifierStockes((liste) => fusionnerConflits(liste, anciens)) : normaliserConflits(await lireMeta(CLE_CONFLITS));
    if (anciens.length > 0) supprimerCle(stockageLocal(), CLE_CONFLITS_WIFI);
  } catch {
    stockes = anciens;  // the database is unreachable: what localStorage held is still shown
  }
  conflitsEnAttente.value = fusionnerConflits(stockes, conflitsEnAttente.value);
  if (conflitsEnAttente.value.length > 0) conflits.value = fusionnerConflits(conflits.value, conflitsEnAttente.value);
}

function lireAnciens(): ConflitSync[] {
  const texte = lireCle(stockageLocal(), CLE_CONFLITS_WIFI);
  if (!texte) return [];
  try {
    return normaliserConflits(JSON.parse(texte));
  } catch {
    return [];
  }
}

