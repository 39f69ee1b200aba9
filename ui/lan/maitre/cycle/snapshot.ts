// The snapshot document the main device publishes: identity, accounts, invitations, the five
// module tables without practice records, and the tombstones. The tables are the heavy part:
// once the server holds them, a publish sends only the records written since (see
// `construirePublication`), and the tombstones when they changed. They go whole for the first
// publish, after a refused one, and now and then as a safety net.
import { invitationsConnues, invitationsPubliees, normaliserInvitations, CLE_INVITATIONS } from '../../../accounts/invitations';
import {
  TABLES_MODULES,
  lireComptes,
  lireFichesEtTombstones,
  lireMeta,
  lireModulesEtTombstones,
  lireParametre,
  lireTombstones,
  prendreFichesModifiees,
  type FicheModule,
  type FichesModifiees,
} from '../../../records/db';
import { structure as structureCourante } from '../../../records/structure/etat';
import { IDENTIFIANT_APPLICATION, NOM_PRODUIT, VERSION_PRODUIT } from '../../../base/produit';
import { CLE_STRUCTURE, fusionnerStructure } from '../../../records/structure/structure';

/** Once changes were published, the whole tables go again after this long. */
export const PERIODE_COMPLETE_MS = 5 * 60_000;

/** What the LAN server holds of this device's tables. */
interface EtatPublie {
  /** The server's name for them: a publish of changes applies only on top of these. */
  publication: string;
  tombstonesJson: string;
  completeLe: number;
  changementsDepuis: boolean;
}

/**
 * `complete`: whole tables (`maj_snapshot_wifi`); `changements`: the records written since the
 * last publish (`appliquer_changements_wifi`); `entete`: nothing of the tables changed.
 */
export type Publication =
  | { type: 'complete' | 'changements'; texte: string; tombstonesJson: string }
  | { type: 'entete'; texte: string };

let publie: EtatPublie | null = null;

/** The next publish sends the whole tables (tests, and after a restore that replaced everything). */
export function oublierCacheSnapshot(): void {
  publie = null;
}

async function partieComplete(): Promise<{ json: string; tombstonesJson: string }> {
  // Whatever was noted so far is in what is read now.
  prendreFichesModifiees();
  const { tables, tombstones } = await lireModulesEtTombstones();
  const objet: Record<string, unknown[]> = {};
  for (const table of TABLES_MODULES) objet[table] = tables.get(table)!.filter((f) => f.est_formation !== true);
  const tombstonesJson = JSON.stringify(tombstones);
  return { json: `"tables":${JSON.stringify(objet)},"tombstones":${tombstonesJson}`, tombstonesJson };
}

async function partieChangements(modifiees: FichesModifiees, base: EtatPublie): Promise<{ json: string; tombstonesJson: string }> {
  const { fiches, tombstones } = await lireFichesEtTombstones(modifiees.cles);
  const changements: Record<string, { ecrire: FicheModule[]; supprimer: string[] }> = {};
  for (const [table, parId] of fiches) {
    const ecrire: FicheModule[] = [];
    const supprimer: string[] = [];
    // Practice records are never published: one that turned into practice leaves the server.
    for (const [id, fiche] of parId) {
      if (fiche && fiche.est_formation !== true) ecrire.push(fiche);
      else supprimer.push(id);
    }
    changements[table] = { ecrire, supprimer };
  }
  const tombstonesJson = JSON.stringify(tombstones);
  let json = `"publication_base":${JSON.stringify(base.publication)},"changements":${JSON.stringify(changements)}`;
  if (tombstonesJson !== base.tombstonesJson) json += `,"tombstones":${tombstonesJson}`;
  return { json, tombstonesJson };
}

/** Whether the server holds tables a publish of changes can build on, and they are not due again. */
function baseUtilisable(modifiees: FichesModifiees): EtatPublie | null {
  if (!publie || modifiees.tout) return null;
  if (publie.changementsDepuis && Date.now() - publie.completeLe >= PERIODE_COMPLETE_MS) return null;
  return publie;
}

/**
 * The server took `p` and now names its tables `nom`. False when a publish without tables meets
 * tables it did not get from this device (it restarted): they must go whole.
 */
export function publicationAcceptee(p: Publication, nom: string): boolean {
  if (p.type === 'entete') return publie !== null && publie.publication === nom;
  if (p.type === 'complete') {
    publie = { publication: nom, tombstonesJson: p.tombstonesJson, completeLe: Date.now(), changementsDepuis: false };
  } else if (publie) {
    publie = { ...publie, publication: nom, tombstonesJson: p.tombstonesJson, changementsDepuis: true };
  }
  return true;
}

/** A publish failed: what the server holds is unknown, so the next one sends everything. */
export function publicationRefusee(): void {
  publie = null;
}

async function structurePubliee(): Promise<unknown> {
  try {
    const valeur = await lireParametre(CLE_STRUCTURE);
    return valeur !== undefined ? fusionnerStructure(valeur) : structureCourante.peek();
  } catch {
    return structureCourante.peek();
  }
}

async function invitationsAPublier(): Promise<unknown[]> {
  const stockee = await lireMeta(CLE_INVITATIONS);
  return invitationsPubliees(Array.isArray(stockee) ? normaliserInvitations(stockee) : invitationsConnues());
}

async function entete(): Promise<string> {
  const [structure, comptes, invitations] = await Promise.all([structurePubliee(), lireComptes(), invitationsAPublier()]);
  return JSON.stringify({ app_nom: NOM_PRODUIT, app_version: VERSION_PRODUIT, identifiant_paquet: IDENTIFIANT_APPLICATION, structure, comptes, invitations });
}

const avec = (document: string, partie: string) => `${document.slice(0, -1)},${partie}}`;

async function publicationComplete(): Promise<Publication> {
  const [document, tables] = await Promise.all([entete(), partieComplete()]);
  return { type: 'complete', texte: avec(document, tables.json), tombstonesJson: tables.tombstonesJson };
}

export interface OptionsPublication {
  /** The cycle's pull brought nothing: when no record was written either, the tables are left out. */
  rienTire?: boolean;
  /** Send the whole tables whatever the server holds. */
  complete?: boolean;
}

/** `construirePublication`: what the next publish sends, the lightest that leaves the server right. */
export async function construirePublication(options: OptionsPublication = {}): Promise<Publication> {
  const modifiees = prendreFichesModifiees();
  const base = options.complete ? null : baseUtilisable(modifiees);
  if (!base) return publicationComplete();
  if (modifiees.nombre === 0 && options.rienTire) {
    const [document, tombstones] = await Promise.all([entete(), lireTombstones()]);
    if (JSON.stringify(tombstones) === base.tombstonesJson) return { type: 'entete', texte: document };
  }
  const [document, changements] = await Promise.all([entete(), partieChangements(modifiees, base)]);
  return { type: 'changements', texte: avec(document, changements.json), tombstonesJson: changements.tombstonesJson };
}

/**
 * The whole snapshot, for sharing to start with: the next publish sends the whole tables again
 * unless the start's answer names them (`publicationAcceptee`).
 */
export async function construirePublicationComplete(): Promise<Publication> {
  publie = null;
  return publicationComplete();
}

/** `construireSnapshot`: the whole snapshot document as JSON text. */
export async function construireSnapshot(): Promise<string> {
  return (await construirePublicationComplete()).texte;
}
