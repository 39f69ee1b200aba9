// Document definitions built from module records: the record sheet, the statement with totals
// and the blank field form. Pure: the caller gives the identity, the preferences and the date.
import { champParCle, lireNombre } from '../records/catalogue';
import type { DefinitionChamp, DefinitionModule } from '../records/catalogue/types';
import { estMontantAffichage, texteMontant } from '../records/champs/montants';
import { dateDuJour } from '../records/dates/conversions';
import type { StructureOrganisme } from '../records/structure/structure';
import { geometriePage } from './geometrie';
import { LIGNE_EN_TETE, preferencesParDefaut, resoudreAlignement, type PreferencesTableau } from './preferences-tableau';
import type { AlignementH, DefinitionDocument, Orientation, TripletAlignement, TypeDocument } from './types';

export type FicheDocument = Readonly<Record<string, unknown>>;

export interface ContexteDocument {
  structure: StructureOrganisme;
  /** The module's table preferences (statements follow them). */
  preferences?: PreferencesTableau;
  /** Today by default. */
  maintenant?: Date;
}

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v));
const estMontant = (c: DefinitionChamp | undefined) => !!c && estMontantAffichage(c.cle, c.type);

/** The value of the first list column, else the first 8 characters of the id. */
export function referenceFiche(module: DefinitionModule, fiche: FicheDocument): string {
  const premiere = module.colonnes[0];
  return (premiere ? texte(fiche[premiere]).trim() : '') || texte(fiche.id).slice(0, 8);
}

export function construireDocument(
  module: DefinitionModule,
  fiches: readonly FicheDocument[],
  titre: string,
  orientation: Orientation,
  type: TypeDocument,
  contexte: ContexteDocument,
): DefinitionDocument {
  if (type === 'vierge') return construireFicheVierge(module, contexte.structure, orientation, contexte.maintenant);
  if (type === 'fiche') return construireFiche(module, fiches[0] ?? {}, titre, orientation, contexte);
  return construireEtat(module, fiches, titre, orientation, contexte);
}

function construireFiche(
  module: DefinitionModule,
  fiche: FicheDocument,
  titre: string,
  orientation: Orientation,
  c: ContexteDocument,
): DefinitionDocument {
  const devise = c.structure.devise;
  const paires = module.champs.map((champ): [string, string] => {
    const v = fiche[champ.cle];
    if (estMontant(champ)) return [champ.libelle, texteMontant(v, devise)];
    const t = texte(v).trim();
    return [champ.libelle, t === '' ? '—' : t];
  });
  let entetes: string[];
  let lignes: string[][];
  let largeurs: string[];
  if (orientation === 'landscape') {
    const moitie = Math.ceil(paires.length / 2);
    entetes = ['Rubrique', 'Information', 'Rubrique', 'Information'];
    largeurs = ['19%', '31%', '19%', '31%'];
    lignes = [];
    for (let i = 0; i < moitie; i++) {
      const [a, b] = paires[i]!;
      const [c2, d] = paires[i + moitie] ?? ['', ''];
      lignes.push([a, b, c2, d]);
    }
  } else {
    entetes = ['Rubrique', 'Information enregistrée'];
    largeurs = ['34%', '66%'];
    lignes = paires.map(([a, b]) => [a, b]);
  }
  return {
    titre,
    reference: referenceFiche(module, fiche),
    dateDocument: dateDuJour(c.maintenant),
    structure: c.structure,
    entetes,
    lignes,
    alignements: entetes.map((): AlignementH => 'left'),
    largeursColonnes: largeurs,
    densiteTableau: 'normal',
    signable: true,
    orientation,
    typeDocument: 'fiche',
  };
}

/** List columns, completed in landscape by other short fields, then cut to the page's maximum. */
export function colonnesEtat(module: DefinitionModule, orientation: Orientation): string[] {
  const max = geometriePage(orientation).maxColonnes;
  const cles = [...module.colonnes];
  if (orientation === 'landscape') {
    for (const champ of module.champs) {
      if (cles.length >= max) break;
      if (champ.type === 'textarea' || cles.includes(champ.cle)) continue;
      cles.push(champ.cle);
    }
  }
  return cles.slice(0, max);
}

function construireEtat(
  module: DefinitionModule,
  fiches: readonly FicheDocument[],
  titre: string,
  orientation: Orientation,
  c: ContexteDocument,
): DefinitionDocument {
  const devise = c.structure.devise;
  const prefs = c.preferences ?? preferencesParDefaut();
  const cles = colonnesEtat(module, orientation);
  const champs = cles.map((cle) => champParCle(module, cle));
  const types = champs.map((ch) => ch?.type ?? '');
  const alignementsEntetes: TripletAlignement[] = cles.map((cle, j) => resoudreAlignement(prefs, LIGNE_EN_TETE, cle, types[j]!));
  const lignes: string[][] = [];
  const alignementsCellules: TripletAlignement[][] = [];
  const sommes = cles.map(() => 0);
  for (const fiche of fiches) {
    const id = texte(fiche.id);
    lignes.push(
      cles.map((cle, j) => {
        const v = fiche[cle];
        if (!estMontant(champs[j])) return texte(v);
        sommes[j]! += lireNombre(v);
        return texteMontant(v ?? 0, devise);
      }),
    );
    alignementsCellules.push(cles.map((cle, j) => resoudreAlignement(prefs, id, cle, types[j]!)));
  }
  const avecMontant = champs.some(estMontant);
  const ligneTotaux =
    avecMontant && fiches.length > 1
      ? cles.map((_cle, j) => (j === 0 ? `TOTAL (${fiches.length})` : estMontant(champs[j]) ? texteMontant(sommes[j], devise) : ''))
      : undefined;
  return {
    titre,
    reference: fiches.length === 1 ? referenceFiche(module, fiches[0]!) : undefined,
    dateDocument: dateDuJour(c.maintenant),
    structure: c.structure,
    entetes: cles.map((cle, j) => champs[j]?.libelle ?? cle),
    lignes,
    ligneTotaux,
    alignements: alignementsEntetes.map((t) => t.h ?? 'left'),
    alignementsEntetes,
    alignementsCellules,
    densiteTableau: prefs.densiteGlobale,
    signable: true,
    orientation,
    typeDocument: 'liste',
  };
}

export const titreFicheVierge = (module: DefinitionModule) => 'Fiche de saisie vierge — ' + module.nom;

export function construireFicheVierge(
  module: DefinitionModule,
  structure: StructureOrganisme,
  orientation: Orientation,
  maintenant?: Date,
): DefinitionDocument {
  const champs = module.champs.filter((c) => c.type !== 'calcule').slice(0, geometriePage(orientation).maxChampsVierge);
  const entetes = ['Repère', ...champs.map((c) => c.libelle), 'Reporté', 'Réf. app'];
  const nombre = orientation === 'landscape' ? 10 : 12;
  const lignes = Array.from({ length: nombre }, (_, i) => [String(i + 1), ...champs.map(() => ''), '[ ]', '']);
  return {
    titre: titreFicheVierge(module),
    dateDocument: dateDuJour(maintenant),
    structure,
    entetes,
    lignes,
    alignements: entetes.map((): AlignementH => 'left'),
    densiteTableau: 'normal',
    signable: false,
    orientation,
    typeDocument: 'vierge',
  };
}
