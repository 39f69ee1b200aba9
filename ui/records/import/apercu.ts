// The preview of an import, built before anything is written: the header row, each column's
// field, the columns no field knows, the required fields no column gives, and every data row as
// it will be written or with the reasons it cannot be, including records that are already there
// (same business code or number). Pure: the file's rows and the stored records in, the preview out.
import { evaluerChampsCalcules } from '../catalogue/calculs';
import type { CelluleLue } from '../classeur/lecture';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../catalogue/types';
import { libelleCourt } from '../champs/libelles';
import { lireCellule } from './cellules';
import { associerTitres, LIGNES_ENTETE_CANDIDATES, trouverLigneEntete } from './titres';
import { baseDe, type BaseEcriture } from '../db';

export type LigneCellules = readonly (CelluleLue | undefined)[];

/** The rows of the chosen sheet (or of a CSV file) and, for a CSV file, the line each starts on. */
export interface LignesSource {
  lignes: readonly LigneCellules[];
  /** The file's line number of each row (CSV records may span lines); index + 1 otherwise. */
  numeros?: readonly number[];
  systeme1904?: boolean;
}

export interface ColonneApercu {
  index: number;
  titre: string;
  /** The field it fills, or null when it is left out. */
  cle: string | null;
}

export interface FicheExistante {
  id: string;
  version: number;
  fiche: Record<string, unknown>;
}

export interface LigneApercu {
  /** Its line in the file, as the spreadsheet numbers it. */
  numero: number;
  /** The values read from the file (before defaults and computed fields). */
  valeurs: ValeursFiche;
  /** "ligne 7, Prix unitaire : « 15O 000 » n'est pas un montant", one per failing cell. */
  erreurs: string[];
  /** The stored record with the same business code or number. */
  existante?: FicheExistante;
}

export interface Apercu {
  /** Index of the header row among the rows. */
  ligneEntete: number;
  /** No row of the first ones names a field: the first non-empty row is taken, every column left for the user to choose. */
  aucunTitreReconnu?: boolean;
  colonnes: ColonneApercu[];
  /** Titles of the columns no field takes. */
  nonReconnues: string[];
  /** Labels of the required fields that no column gives and nothing generates. */
  obligatoiresSansColonne: string[];
  lignes: LigneApercu[];
}

/** What the user may change in the preview. */
export interface ReglagesApercu {
  ligneEntete?: number;
  /** Field key per column index (null: left out), replacing the matched ones. */
  associations?: readonly (string | null)[];
}

/** The field that identifies a record to people: its code or number ("code_contact", "numero_dossier"). */
export function champCode(module: DefinitionModule): DefinitionChamp | undefined {
  return module.champs.find((c) => /^(code|numero)(_|$)/.test(c.cle));
}

/** A code compared without regard to case or surrounding spaces. */
export const formeCode = (v: unknown) => (typeof v === 'string' || typeof v === 'number' ? String(v).trim().toLowerCase() : '');

/** Stored records by their code, for the "already there" check. */
export function indexerExistantes(module: DefinitionModule, fiches: readonly Record<string, unknown>[]): Map<string, FicheExistante> {
  const champ = champCode(module);
  const index = new Map<string, FicheExistante>();
  if (!champ) return index;
  for (const fiche of fiches) {
    const code = formeCode(fiche[champ.cle]);
    if (code === '' || index.has(code)) continue;
    const v = fiche.version_enregistrement;
    index.set(code, { id: String(fiche.id ?? ''), version: typeof v === 'number' && v >= 0 ? v : 0, fiche });
  }
  return index;
}

/** The name a row error gives a field: its label, shortened when long. */
export function nomChamp(champ: DefinitionChamp): string {
  return champ.libelle.length <= 30 ? champ.libelle : libelleCourt(champ);
}

const texteTitre = (c: CelluleLue | undefined): string => {
  if (!c) return '';
  if (c.type === 'texte') return c.texte.trim();
  if (c.type === 'nombre') return c.affichage ?? String(c.valeur);
  if (c.type === 'erreur') return c.texte;
  return '';
};

const estVide = (c: CelluleLue | undefined) => !c || (c.type === 'texte' && c.texte.trim() === '');

/** The titles of the first rows, for the header choice. */
export function titresDesPremieresLignes(lignes: readonly LigneCellules[]): string[][] {
  return lignes.slice(0, LIGNES_ENTETE_CANDIDATES).map((l) => Array.from(l, texteTitre));
}

/**
 * Builds the preview. When no row of the first ones names a field, the first non-empty row is
 * the header and `aucunTitreReconnu` is set (the caller says which titles are expected, and the
 * user may still choose each column's field). Null for a sheet without any row.
 */
export function construireApercu(
  module: DefinitionModule,
  source: LignesSource,
  existantes: ReadonlyMap<string, FicheExistante> = new Map(),
  reglages: ReglagesApercu = {},
): Apercu | null {
  const { lignes } = source;
  const trouvee = reglages.ligneEntete ?? trouverLigneEntete(module, titresDesPremieresLignes(lignes));
  const ligneEntete = trouvee ?? lignes.findIndex((l) => l.some((c) => !estVide(c)));
  if (ligneEntete < 0 || ligneEntete >= lignes.length) return null;
  const titres = Array.from(lignes[ligneEntete]!, texteTitre);
  const associees = reglages.associations ?? associerTitres(module, titres);
  const colonnes: ColonneApercu[] = titres.map((titre, index) => ({ index, titre, cle: associees[index] ?? null }));
  const champs = new Map(module.champs.map((c) => [c.cle, c]));
  const actives = colonnes.filter((c) => c.cle !== null && champs.has(c.cle));
  const donnees = new Set(actives.map((c) => c.cle));
  const code = champCode(module);

  const lignesApercu: LigneApercu[] = [];
  const premiereParCode = new Map<string, number>();
  for (let i = ligneEntete + 1; i < lignes.length; i++) {
    const cellules = lignes[i]!;
    if (actives.every((c) => estVide(cellules[c.index]))) continue;
    const numero = source.numeros?.[i] ?? i + 1;
    const valeurs: ValeursFiche = {};
    const erreurs: string[] = [];
    for (const colonne of actives) {
      const champ = champs.get(colonne.cle!)!;
      const lu = lireCellule(champ, cellules[colonne.index], source.systeme1904);
      if (!lu.ok) erreurs.push(`ligne ${numero}, ${nomChamp(champ)} : ${lu.message}`);
      else if (!('vide' in lu)) valeurs[champ.cle] = lu.valeur;
    }
    const ligne: LigneApercu = { numero, valeurs, erreurs };
    const cle = code ? formeCode(valeurs[code.cle]) : '';
    if (cle !== '') {
      const deja = premiereParCode.get(cle);
      if (deja !== undefined) erreurs.push(`ligne ${numero}, ${nomChamp(code!)} : « ${String(valeurs[code!.cle])} » figure déjà ligne ${deja} du fichier`);
      else premiereParCode.set(cle, numero);
      const existante = existantes.get(cle);
      if (existante) ligne.existante = existante;
    }
    lignesApercu.push(ligne);
  }

  return {
    ligneEntete,
    ...(trouvee === null ? { aucunTitreReconnu: true } : {}),
    colonnes,
    nonReconnues: colonnes.filter((c) => c.cle === null && c.titre !== '').map((c) => c.titre),
    obligatoiresSansColonne: module.champs
      .filter((c) => c.obligatoire && c.type !== 'calcule' && !c.auto && !donnees.has(c.cle))
      .map((c) => c.libelle),
    lignes: lignesApercu,
  };
}

export type ChoixExistantes = 'mettre-a-jour' | 'laisser';

export interface PlanImport {
  /** New records and updates, in file order. */
  fiches: { fiche: ValeursFiche; base?: BaseEcriture; numero: number }[];
  creees: number;
  modifiees: number;
  laissees: number;
  enErreur: number;
}

const vide = (v: unknown) => v === undefined || v === null || v === '';

/**
 * What confirming writes: rows without errors only; a new row gets its generated number and
 * date where the file has none, and its computed fields; a row already there is updated (the
 * file's values over the stored record, computed fields again) or left, as chosen.
 */
export function planifierImport(module: DefinitionModule, apercu: Apercu, choix: ChoixExistantes, maintenant: () => Date = () => new Date()): PlanImport {
  const plan: PlanImport = { fiches: [], creees: 0, modifiees: 0, laissees: 0, enErreur: 0 };
  // Each new record gets its own millisecond, so generated numbers (their last digits come from the time) never repeat.
  let instant = -Infinity;
  for (const ligne of apercu.lignes) {
    if (ligne.erreurs.length > 0) {
      plan.enErreur++;
      continue;
    }
    if (ligne.existante) {
      if (choix === 'laisser') {
        plan.laissees++;
        continue;
      }
      // As a form's save does, an updated sample becomes a real record.
      const fiche = evaluerChampsCalcules(module, { ...ligne.existante.fiche, ...ligne.valeurs, id: ligne.existante.id, est_exemple: false });
      plan.fiches.push({ fiche, base: baseDe(ligne.existante.fiche), numero: ligne.numero });
      plan.modifiees++;
      continue;
    }
    instant = Math.max(maintenant().getTime(), instant + 1);
    const fiche: ValeursFiche = { ...ligne.valeurs, est_exemple: false };
    for (const champ of module.champs) {
      if (champ.type !== 'calcule' && champ.auto && vide(fiche[champ.cle])) fiche[champ.cle] = champ.auto(new Date(instant));
    }
    plan.fiches.push({ fiche: evaluerChampsCalcules(module, fiche), numero: ligne.numero });
    plan.creees++;
  }
  return plan;
}
