// The list tools (CSV and Excel export, import of either) and the record sheet's WhatsApp
// summary, built on the CSV exchange, the Excel workbooks and the record summary operations.
// The workbook code is a lazy chunk, loaded the first time a workbook is written or read.
import type { DefinitionModule } from '../catalogue/types';
import { exporterCsv } from '../csv';
import { TYPES_FICHIER_IMPORT } from '../import';
import { envoyerResumeWhatsApp, nommeUnContact, TABLE_ANNUAIRE, telephoneDeLaFiche } from '../resume';
import { structureParDefaut, type StructureOrganisme } from '../structure/structure';
import type { Fiche } from './liste';
import type { Outil } from './VueListe';

const chargerClasseur = () => import('../classeur');

export interface ContexteOutils {
  module: DefinitionModule;
  visibles: readonly Fiche[];
  peutEcrire: boolean;
  modeFormation: boolean;
  /** The currency shown after amounts in an exported workbook. */
  devise: string;
  onMessage(message: string): void;
  /** A file chosen for import: opens its preview. */
  onImporter(fichier: File): Promise<void>;
  fermerTiroir(): void;
}

export function outilsListe(c: ContexteOutils): Outil[] {
  const outils: Outil[] = [];
  if (c.peutEcrire) {
    outils.push({
      libelle: 'Importer CSV',
      testId: 'csv-import-' + c.module.id,
      icone: 'importer',
      fichier: {
        accept: TYPES_FICHIER_IMPORT,
        async onFichier(fichier) {
          c.fermerTiroir();
          // Nothing is written before the preview is confirmed.
          await c.onImporter(fichier);
        },
      },
    });
  }
  outils.push({
    libelle: 'CSV',
    testId: 'csv-export-' + c.module.id,
    icone: 'exporter',
    desactive: c.visibles.length === 0,
    async action() {
      c.fermerTiroir();
      const r = await exporterCsv({ module: c.module, fiches: c.visibles });
      c.onMessage(r.message);
    },
  });
  outils.push({
    libelle: 'Exporter Excel',
    testId: 'xlsx-export-' + c.module.id,
    icone: 'exporter',
    desactive: c.visibles.length === 0,
    async action() {
      c.fermerTiroir();
      try {
        const { exporterExcel } = await chargerClasseur();
        const r = await exporterExcel({ module: c.module, fiches: c.visibles, devise: c.devise });
        c.onMessage(r.message);
      } catch {
        c.onMessage("Impossible de préparer le classeur Excel : rechargez l'application puis réessayez.");
      }
    },
  });
  return outils;
}

/**
 * The WhatsApp summary of one record for its own contact (the directory is read only for records
 * that name a contact), reporting in the message bar.
 */
export function actionWhatsApp(
  module: DefinitionModule,
  structure: StructureOrganisme | undefined,
  devise: string | undefined,
  lireTable: (table: string) => Promise<readonly unknown[]>,
  onMessage: (message: string) => void,
): (fiche: Fiche) => void {
  const identite = structure ?? structureParDefaut();
  return (fiche) => {
    void (async () => {
      // A directory that cannot be read leaves the recipient to the user; the summary still goes.
      const annuaire = nommeUnContact(module) ? await lireTable(TABLE_ANNUAIRE).catch(() => []) : [];
      const r = await envoyerResumeWhatsApp(module, fiche, { nomOrganisme: identite.nomOrganisme, devise: devise ?? identite.devise }, telephoneDeLaFiche(module, fiche, annuaire));
      onMessage(r.message);
    })();
  };
}
