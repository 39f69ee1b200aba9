// A chosen file opened for the preview: a CSV file (its encoding and separator found) or a
// workbook (its sheets listed, the first visible one proposed), with every limit checked before
// the work it would cost. Only bytes in; the rows of the chosen sheet out.
import { decoderCsv, type TexteDecode } from '../csv/encodage';
import { choisirSeparateur, ErreurTropDeLignesCsv, lireEnregistrements, normaliserFinsDeLigne, retirerBom } from '../csv/lecture';
import type { FeuilleClasseur } from '../classeur/lecture';
import type { LignesSource } from './apercu';
import { LIGNES_AU_DESSUS_MAX, LIGNES_IMPORT_MAX, TAILLE_FICHIER_MAX } from './limites';
import {
  MESSAGE_ARCHIVE_HOSTILE,
  MESSAGE_CLASSEUR_ANCIEN,
  MESSAGE_ILLISIBLE,
  MESSAGE_TROP_DE_LIGNES,
  NOTES_ENCODAGE,
  texteFichierTropGros,
} from './textes';

/** A file the import refuses, with the message to show. */
export class RefusImport extends Error {
  override name = 'RefusImport';
}

export interface SourceImport {
  genre: 'csv' | 'classeur';
  feuilles: FeuilleClasseur[];
  /** The sheet proposed first: the first visible one. */
  feuilleParDefaut: number;
  /** How the file was read (its encoding), when worth saying. */
  note?: string;
  lire(index: number): Promise<LignesSource>;
}

const LIGNES_FICHIER_MAX = LIGNES_IMPORT_MAX + LIGNES_AU_DESSUS_MAX;

const commencePar = (o: Uint8Array, signature: number[]) => signature.every((b, i) => o[i] === b);
const estZip = (o: Uint8Array) => commencePar(o, [0x50, 0x4b, 0x03, 0x04]);
const estOle = (o: Uint8Array) => commencePar(o, [0xd0, 0xcf, 0x11, 0xe0]);

function noteEncodage(d: TexteDecode): string | undefined {
  if (!d.certain) return NOTES_ENCODAGE.incertain;
  if (d.encodage === 'utf-16le' || d.encodage === 'utf-16be') return NOTES_ENCODAGE['utf-16'];
  if (d.encodage === 'windows-1252' || d.encodage === 'mac-roman') return NOTES_ENCODAGE[d.encodage];
  return undefined;
}

/** A CSV file's rows, each cell as text, with the line each row starts on. */
export function sourceCsv(octets: Uint8Array, nom: string): SourceImport {
  let decode: TexteDecode;
  try {
    decode = decoderCsv(octets);
  } catch {
    throw new RefusImport(MESSAGE_ILLISIBLE);
  }
  const texte = normaliserFinsDeLigne(retirerBom(decode.texte));
  const numeros: number[] = [];
  let enregistrements: string[][];
  try {
    enregistrements = lireEnregistrements(texte, choisirSeparateur(texte), { numeros, maximum: LIGNES_FICHIER_MAX });
  } catch (e) {
    throw new RefusImport(e instanceof ErreurTropDeLignesCsv ? MESSAGE_TROP_DE_LIGNES : MESSAGE_ILLISIBLE);
  }
  const lignes = enregistrements.map((cellules) => cellules.map((texte) => ({ type: 'texte' as const, texte })));
  return {
    genre: 'csv',
    feuilles: [{ nom, cachee: false }],
    feuilleParDefaut: 0,
    note: noteEncodage(decode),
    lire: async () => ({ lignes, numeros }),
  };
}

const chargerClasseur = () => import('../classeur/lecture');

/** A workbook's sheets, each read when chosen. */
async function sourceClasseur(octets: Uint8Array): Promise<SourceImport> {
  const { ouvrirClasseur, ErreurLimiteClasseur, ErreurTropDeLignes } = await chargerClasseur();
  const refus = (e: unknown): RefusImport => {
    if (e instanceof ErreurTropDeLignes) return new RefusImport(MESSAGE_TROP_DE_LIGNES);
    if (e instanceof ErreurLimiteClasseur) return new RefusImport(MESSAGE_ARCHIVE_HOSTILE);
    return new RefusImport(MESSAGE_ILLISIBLE);
  };
  try {
    const classeur = ouvrirClasseur(octets);
    const visible = classeur.feuilles.findIndex((f) => !f.cachee);
    return {
      genre: 'classeur',
      feuilles: classeur.feuilles,
      feuilleParDefaut: Math.max(0, visible),
      async lire(index) {
        try {
          const feuille = await classeur.lireFeuille(index, LIGNES_FICHIER_MAX);
          return { lignes: feuille.lignes, systeme1904: feuille.systeme1904 };
        } catch (e) {
          throw refus(e);
        }
      },
    };
  } catch (e) {
    throw refus(e);
  }
}

/**
 * Opens a chosen file: its size checked before it is read; a workbook by its first bytes
 * whatever its name; anything else read as CSV. Throws RefusImport with the message to show.
 */
export async function ouvrirFichierImport(fichier: Blob | Uint8Array, nom: string): Promise<SourceImport> {
  const taille = fichier instanceof Blob ? fichier.size : fichier.byteLength;
  if (taille > TAILLE_FICHIER_MAX) throw new RefusImport(texteFichierTropGros(taille));
  const octets = fichier instanceof Blob ? new Uint8Array(await fichier.arrayBuffer()) : fichier;
  if (estOle(octets)) throw new RefusImport(MESSAGE_CLASSEUR_ANCIEN);
  if (estZip(octets)) return sourceClasseur(octets);
  return sourceCsv(octets, nom);
}
