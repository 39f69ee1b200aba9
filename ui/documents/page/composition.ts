// The one layout of every A4 document: from its definition (with the organisation identity it
// carries) to the page model that each surface paints. A quote or an invoice adds its parties
// under the title and its amounts and mentions after its lines. The few differences between surfaces are
// decided here, by name: the print page names the organisation alone, the viewer states the
// format and sets a record sheet's labels apart, and each surface numbers its pages its own way.
import { libelleOrientation, nomPied } from '../geometrie';
import { imagesDocument, type ImagesDocument } from '../images';
import type { AlignementH, DefinitionDocument, Orientation, SectionDocument, TripletAlignement } from '../types';
import type { StructureOrganisme } from '../../records/structure/structure';
import type { BlocEntete, BlocPage, BlocSignature, BlocTableau, BlocTitre, CellulePage, ModelePage, PiedPage, Surface } from './modele';
import { paginer } from './pagination';

/** Share of the band drawn in blue, the rest in gold. */
const PART_BLEUE = 0.74;

const orientationDe = (def: DefinitionDocument): Orientation => (def.orientation === 'landscape' ? 'landscape' : 'portrait');

/** A cell from its text, the column's alignment and the cell's own triple. */
function cellule(texte: string, colonne: AlignementH, t: TripletAlignement | undefined): CellulePage {
  const c: CellulePage = { texte, h: t?.h ?? colonne };
  if (t?.v) c.v = t.v;
  if (t?.pad) c.pad = t.pad;
  return c;
}

function tableauPrincipal(def: DefinitionDocument, surface: Surface): BlocTableau {
  const aligne = (j: number): AlignementH => def.alignements?.[j] ?? 'left';
  // On screen a record sheet's label columns (first and third) stand apart from the values.
  const libelles = surface === 'ecran' && def.typeDocument === 'fiche';
  const n = def.entetes.length;
  const bloc: BlocTableau = {
    genre: 'tableau',
    role: 'principal',
    entete: def.entetes.map((e, j) => cellule(e, aligne(j), def.alignementsEntetes?.[j])),
    lignes: def.lignes.map((ligne, i) => ({
      paire: i % 2 === 1,
      cellules: def.entetes.map((_e, j) => {
        const c = cellule(ligne[j] ?? '', aligne(j), def.alignementsCellules?.[i]?.[j]);
        if (libelles && (j === 0 || j === 2)) c.libelle = true;
        return c;
      }),
    })),
    densite: def.densiteTableau ?? 'normal',
  };
  if (def.largeursColonnes && def.largeursColonnes.length === n) bloc.largeurs = def.largeursColonnes;
  // Totals follow the columns; without a column alignment the label reads left and the sums right.
  if (def.ligneTotaux) bloc.totaux = def.entetes.map((_e, j) => ({ texte: def.ligneTotaux![j] ?? '', h: def.alignements?.[j] ?? (j === 0 ? 'left' : 'right') }));
  return bloc;
}

function entete(def: DefinitionDocument, surface: Surface, images: ImagesDocument, o: Orientation): BlocEntete {
  const s = def.structure;
  const references = [
    ...(s.mentionsDroite ?? '').split('\n').filter((l) => l.trim() !== ''),
    ...(def.reference ? ['Réf. : ' + def.reference] : []),
    'Date : ' + def.dateDocument,
    ...(surface === 'ecran' ? ['Format : ' + nomPied(o)] : []),
  ];
  const bloc: BlocEntete = { genre: 'entete', organisme: s.nomOrganisme ?? '', niveaux: surface === 'impression' ? [] : [...(s.niveaux ?? [])], references };
  if (images.logo) bloc.logo = images.logo;
  return bloc;
}

function titre(def: DefinitionDocument, surface: Surface, o: Orientation): BlocTitre {
  const bloc: BlocTitre = { genre: 'titre', texte: def.titre.toLocaleUpperCase('fr') };
  if (surface === 'ecran') {
    const format = o === 'landscape' ? '297 × 210 mm' : '210 × 297 mm';
    const colonnes = def.entetes.length ? ' · ' + def.entetes.length + ' colonnes' : '';
    bloc.precision = 'Format ' + libelleOrientation(o) + ' (' + format + ')' + colonnes;
  }
  return bloc;
}

/** A part after the main table: its chart, then its table, or its sentence when it has no lines. */
function section(s: SectionDocument): BlocPage {
  const blocs: BlocPage[] = [];
  if (s.graphique) blocs.push({ genre: 'graphique', graphique: s.graphique, libelle: s.titre });
  if (s.lignes.length > 0) {
    const aligne = (j: number): AlignementH => s.alignements?.[j] ?? 'left';
    blocs.push({
      genre: 'tableau',
      role: 'section',
      entete: s.entetes.map((e, j) => ({ texte: e, h: aligne(j) })),
      lignes: s.lignes.map((l, i) => ({ paire: i % 2 === 1, cellules: s.entetes.map((_e, j) => ({ texte: l[j] ?? '', h: aligne(j) })) })),
      densite: 'compact',
    });
  } else if (s.vide) {
    blocs.push({ genre: 'note', texte: s.vide });
  }
  return { genre: 'section', titre: s.titre, blocs };
}

/** The signature block's texts and the images the organisation lets documents carry. */
export function signature(s: StructureOrganisme, date: string, images: ImagesDocument): BlocSignature {
  const ville = (s.villeSignature ?? '').trim();
  const bloc: BlocSignature = {
    genre: 'signature',
    faitA: 'Fait à ' + (ville || '________') + ', le ' + date,
    fonction: (s.signataireFonction ?? '').trim() || 'Le Responsable',
  };
  if (images.signature) bloc.signature = images.signature;
  if (images.cachet) bloc.cachet = images.cachet;
  // A title alone ("M.") is no name to sign under.
  if ((s.signataireNom ?? '').trim()) bloc.nom = [s.signataireTitre ?? '', s.signataireNom].join(' ').trim();
  return bloc;
}

function pied(def: DefinitionDocument, surface: Surface, o: Orientation): PiedPage {
  if (surface === 'ecran') return { gauche: def.structure.nomOrganisme ?? '', droite: nomPied(o), numerotation: 'barre' };
  return { gauche: '', droite: nomPied(o), numerotation: surface === 'pdf' ? 'sur' : null };
}

/**
 * The pages of a document for one surface. The PDF and the print get one page model holding the
 * whole flow (they cut it into sheets themselves, repeating the table's header row); the viewer
 * gets one model a sheet: the table cut by `paginer`, and the totals, sections and signature on
 * the last sheet only. `images` defaults to those the organisation enables.
 */
export function composerPages(def: DefinitionDocument, surface: Surface, images: ImagesDocument = imagesDocument(def.structure)): ModelePage[] {
  const o = orientationDe(def);
  const table = tableauPrincipal(def, surface);
  const tranches = surface === 'ecran' ? paginer(def.lignes.length, o) : [[0, def.lignes.length] as [number, number]];
  const tete: BlocPage[] = [{ genre: 'bande', partBleue: PART_BLEUE }, entete(def, surface, images, o), titre(def, surface, o)];
  const piedPage = pied(def, surface, o);
  return tranches.map(([debut, fin], i) => {
    const derniere = i === tranches.length - 1;
    const morceau: BlocTableau = { ...table, lignes: table.lignes.slice(debut, fin) };
    if (!derniere) delete morceau.totaux;
    const blocs: BlocPage[] = [...tete];
    // A quote's or an invoice's parties open its first sheet; its amounts and mentions close its lines.
    if (i === 0 && def.commercial) blocs.push({ genre: 'parties', cadres: def.commercial.cadres });
    blocs.push(morceau);
    if (derniere) {
      if (def.commercial) blocs.push({ genre: 'montants', lignes: def.commercial.montants }, { genre: 'mentions', mentions: def.commercial.mentions });
      blocs.push(...(def.sections ?? []).map(section));
      if (def.signable) blocs.push(signature(def.structure, def.dateDocument, images));
    }
    const page: ModelePage = { surface, orientation: o, titreDocument: def.titre, blocs, pied: piedPage };
    if (surface === 'ecran') page.numero = { page: i + 1, total: tranches.length };
    return page;
  });
}
