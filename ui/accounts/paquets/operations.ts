// The two package operations: build and save a package, and apply a package file's text.
// Failures are values with French messages.
import { lireFiches, lireTombstones, TABLES_MODULES, type FicheModule, type TableModule } from '../../records/db';
import { texteEnBase64 } from '../../base/base64';
import { enregistrerFichier, type ResultatEnregistrement } from '../../base/fichiers';
import { appliquerPaquet, ErreurStockagePaquet, type BilanPaquet } from './application';
import { construirePaquet, lirePaquet, nomFichierPaquet } from './format';
import { ERREUR_PAQUET, ERREUR_STOCKAGE_PAQUET, messageExportPaquet } from './textes';

export type Issue<T> = { ok: true; valeur: T } | { ok: false; message: string };

export interface FichierPaquet {
  nom: string;
  texte: string;
  suppressions: number;
}

/** All business records (training records left out) and the tombstone list, as file text. */
export async function creerPaquet(appareil: string, maintenant: Date = new Date()): Promise<FichierPaquet> {
  const [listes, tombstones] = await Promise.all([Promise.all(TABLES_MODULES.map((t) => lireFiches(t))), lireTombstones()]);
  const tables = new Map<TableModule, FicheModule[]>(TABLES_MODULES.map((t, i) => [t, listes[i]!]));
  const paquet = construirePaquet(tables, tombstones, appareil, maintenant);
  return { nom: nomFichierPaquet(maintenant.getTime()), texte: JSON.stringify(paquet, null, 2), suppressions: tombstones.length };
}

/** Builds and saves a package; the message for the team screen. */
export async function exporterPaquet(
  appareil: string,
  enregistrer: (nom: string, type: string, base64: string, ouvrir: boolean) => Promise<ResultatEnregistrement> = enregistrerFichier,
): Promise<string> {
  let fichier: FichierPaquet;
  try {
    fichier = await creerPaquet(appareil);
  } catch (e) {
    return `Export du paquet impossible : ${e instanceof Error ? e.message : String(e)}`;
  }
  const r = await enregistrer(fichier.nom, 'application/json', texteEnBase64(fichier.texte), false);
  return r.ok ? messageExportPaquet(fichier.suppressions) + r.message : r.message;
}

/** Parses, checks whole, then applies in one transaction; nothing is written on a refusal. */
export async function importerTextePaquet(texte: string, utilisateur: string): Promise<Issue<BilanPaquet>> {
  let paquet;
  try {
    paquet = lirePaquet(JSON.parse(texte) as unknown);
  } catch {
    return { ok: false, message: ERREUR_PAQUET };
  }
  try {
    return { ok: true, valeur: await appliquerPaquet(paquet, utilisateur) };
  } catch (e) {
    return { ok: false, message: e instanceof ErreurStockagePaquet ? ERREUR_STOCKAGE_PAQUET : ERREUR_PAQUET };
  }
}
