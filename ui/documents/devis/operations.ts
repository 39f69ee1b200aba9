// Issuing a campaign's quote or invoice from its sheet, loaded on the first click: the number
// (given here on the main device, asked of it from a phone), the client from the directory, the
// document, then the PDF file or the viewer. Each answers the message the workspace shows.
import { contactDuClient } from '../../records/catalogue';
import { genererUuid } from '../../records/crypto/aleatoire';
import type { EnvoiChangement } from '../../records/formulaire/changement';
import { ecrireEnregistrement } from '../../records/formulaire/ecriture';
import { TABLE_ANNUAIRE } from '../../records/resume';
import { validiteDevisJours } from '../../records/structure/commercial';
import type { StructureOrganisme } from '../../records/structure/structure';
import { exporterPdf, messageAvecOrientation, messageErreurExport, messageErreurImpression } from '../export';
import { imprimerDocument } from '../impression/imprimer';
import { genererPdfBase64HorsPage as genererPdfBase64 } from '../pdf/hors-page';
import type { DefinitionDocument, Orientation } from '../types';
import { montrerDocument } from '../visualiseur/etat';
import { construireDocumentCommercial, NUMERO_A_LA_SYNCHRONISATION } from './construction';
import { attribuerNumero, ErreurEmission, TABLE_CAMPAGNES } from './emission';
import { CLES_NUMERO, etatNumero, nomFichierCommercial, type GenreCommercial } from './numerotation';

export interface ContexteEmission {
  genre: GenreCommercial;
  /** The campaign as the sheet shows it. */
  fiche: Readonly<Record<string, unknown>>;
  structure: StructureOrganisme;
  utilisateur: string;
  peutEcrire: boolean;
  modeFormation: boolean;
  /** A collaborator's device: the number is asked of the main device through this handler. */
  onMutationExterne?: EnvoiChangement;
  /** A table's real records as this device sees them. */
  lireTable(table: string): Promise<readonly unknown[]>;
  /** After a write (the number given, or asked): the sheet shows the campaign as written, the list reloads. */
  apresEcriture(fiche: Readonly<Record<string, unknown>> | undefined): Promise<void>;
}

const NOMS: Record<GenreCommercial, string> = { devis: 'Devis', facture: 'Facture' };

export const messageLecteur = (genre: GenreCommercial) =>
  `Rôle Lecteur : ${genre === 'devis' ? 'le premier devis' : 'la première facture'} d'une campagne ne peut être émis que par un rôle autorisé à modifier.`;
export const messageDemande = (genre: GenreCommercial) =>
  `${NUMERO_A_LA_SYNCHRONISATION} : l'appareil principal numérote ${genre === 'devis' ? 'ce devis' : 'cette facture'} à sa prochaine synchronisation ; émettez-${genre === 'devis' ? 'le' : 'la'} de nouveau ensuite pour obtenir le document numéroté.`;

interface Prepare {
  /** The campaign as issued (numbered, or with its request). */
  fiche: Readonly<Record<string, unknown>>;
  /** The campaign was written (numbered, or its request sent): the workspace follows once the file is out. */
  ecrite: boolean;
  def: DefinitionDocument;
  numero: string | null;
  nomFichier: string;
  /** Said after the file's own message (the number asked of the main device). */
  note?: string;
}

/** The number (given or asked), the client and the document; a refusal comes back as its message. */
async function preparer(c: ContexteEmission, orientation: Orientation = 'portrait'): Promise<Prepare | string> {
  const { genre } = c;
  let fiche = c.fiche;
  let note: string | undefined;
  let ecrite = false;
  const etat = etatNumero(fiche, genre, c.onMutationExterne !== undefined && !c.modeFormation);
  if ((etat.etat === 'a-attribuer' || etat.etat === 'a-demander') && !c.peutEcrire) return messageLecteur(genre);
  // A document that would be refused (an amount with centimes, lines that no longer add up) gets
  // no number: none is spent on a document that never existed.
  const essai = construireDocumentCommercial(genre, fiche, { structure: c.structure, contact: null, collaborateur: true });
  if (!essai.ok) return essai.message;
  if (etat.etat === 'a-attribuer') {
    try {
      fiche = await attribuerNumero(genre, String(fiche.id ?? ''), { utilisateur: c.utilisateur, validiteJours: validiteDevisJours(c.structure), origine: 'espace' });
    } catch (e) {
      return e instanceof ErreurEmission ? e.message : messageErreurExport(e);
    }
    ecrite = true;
  } else if (etat.etat === 'a-demander') {
    note = messageDemande(genre);
    const demande = CLES_NUMERO[genre].demande;
    // Asked once: the request waits on the campaign until the main device answers it.
    if (!fiche[demande]) {
      const version = typeof fiche.version_enregistrement === 'number' ? fiche.version_enregistrement : undefined;
      // A new operation: the record's own is that of its last change, which the main device already took.
      fiche = { ...fiche, op_uuid: genererUuid(), [demande]: new Date().toISOString() };
      const r = await ecrireEnregistrement(TABLE_CAMPAGNES, fiche, version, {
        utilisateur: c.utilisateur,
        modeFormation: false,
        onMutationExterne: c.onMutationExterne,
      });
      if (!r.ok) return r.message ?? "La demande de numéro n'a pas pu être envoyée à l'appareil principal.";
      if (r.fiche) fiche = r.fiche;
      ecrite = true;
    }
  }
  const annuaire = await c.lireTable(TABLE_ANNUAIRE).catch(() => []);
  const r = construireDocumentCommercial(genre, fiche, {
    structure: c.structure,
    contact: contactDuClient(fiche.nom_client, annuaire),
    collaborateur: etat.etat === 'a-demander',
    orientation,
  });
  if (!r.ok) return r.message;
  const dossier = typeof fiche.numero_dossier === 'string' ? fiche.numero_dossier : String(fiche.id ?? '');
  return { fiche, ecrite, def: r.def, numero: r.numero, nomFichier: nomFichierCommercial(genre, r.numero, dossier), note };
}

const prefixe = (genre: GenreCommercial, numero: string | null) => (numero ? `${NOMS[genre]} ${numero}` : `${NOMS[genre]} provisoire`);
const avecNote = (message: string, note?: string) => (note ? `${message} ${note}` : message);

/**
 * After the document is out: the sheet shows the campaign as written and the list reloads (not
 * awaited: reloading a large list must not hold the file back).
 */
function suivre(c: ContexteEmission, p: Prepare): void {
  if (p.ecrite) void c.apresEcriture(p.fiche);
}

/** "Devis PDF" / "Facture PDF": the document saved as its file. */
export async function emettrePdf(c: ContexteEmission): Promise<string> {
  const p = await preparer(c);
  if (typeof p === 'string') return p;
  try {
    const r = await exporterPdf(p.def, p.nomFichier);
    return avecNote(`${prefixe(c.genre, p.numero)} : ${r.message}`, p.note);
  } catch (e) {
    return messageErreurExport(e);
  } finally {
    suivre(c, p);
  }
}

/** The document in the A4 viewer, where it is printed, saved or shared as its file. */
export async function apercuCommercial(c: ContexteEmission, onMessage: (m: string) => void, orientation: Orientation = 'portrait'): Promise<string | void> {
  const p = await preparer(c, orientation);
  if (typeof p === 'string') return p;
  const enregistrer = async (ouvrirApres: boolean) => {
    try {
      const r = await exporterPdf(p.def, p.nomFichier, ouvrirApres);
      onMessage(`${prefixe(c.genre, p.numero)} : ${r.message}`);
    } catch (e) {
      onMessage(messageErreurExport(e));
    }
  };
  montrerDocument({
    document: p.def,
    typeDocument: 'liste',
    genererPdfBase64: () => genererPdfBase64(p.def),
    nomFichierPdf: p.nomFichier,
    // The same document in the other orientation (a quote stays the campaign's; only the page turns).
    onChangerOrientation: (o) => void apercuCommercial({ ...c, fiche: p.fiche }, onMessage, o).then((m) => m && onMessage(m)),
    onImprimer: async () => {
      try {
        onMessage(messageAvecOrientation((await imprimerDocument(p.def)).message, p.def.orientation));
      } catch (e) {
        onMessage(messageErreurImpression(e));
      }
    },
    onTelechargerPdf: () => enregistrer(false),
    onOuvrirExterne: () => enregistrer(true),
  });
  suivre(c, p);
  return p.note;
}
