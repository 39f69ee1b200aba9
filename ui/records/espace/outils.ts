// The list tools (CSV and Excel export, import of either) and the record sheet's WhatsApp
// summary, built on the CSV exchange, the Excel workbooks and the record summary operations.
// The workbook code is a lazy chunk, loaded the first time a workbook is written or read.
import type { DefinitionModule } from '../catalogue/types';
import { exporterCsv, importerCsv } from '../csv';
import { envoyerResumeWhatsApp, nommeUnContact, TABLE_ANNUAIRE, telephoneDeLaFiche } from '../resume';
import { structureParDefaut, type StructureOrganisme } from '../structure/structure';
import type { EnvoiChangement } from '../formulaire/changement';
import { ecrireEnregistrement } from '../formulaire/ecriture';
import type { Fiche } from './liste';
import type { Outil } from './VueListe';

/** Files the import's chooser offers: CSV, and Excel workbooks. */
export const TYPES_FICHIER_CSV = '.csv,text/csv,.xlsx,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

const chargerClasseur = () => import('../classeur');

/** A workbook by its name, or by its first bytes (a zip, or the old .xls container) whatever its name. */
async function estUnClasseur(fichier: File): Promise<boolean> {
  if (/\.(xlsx|xlsm|xls)$/i.test(fichier.name)) return true;
  const debut = new Uint8Array(await fichier.slice(0, 4).arrayBuffer());
  return (debut[0] === 0x50 && debut[1] === 0x4b && debut[2] === 0x03 && debut[3] === 0x04) || (debut[0] === 0xd0 && debut[1] === 0xcf && debut[2] === 0x11 && debut[3] === 0xe0);
}

export interface ContexteOutils {
  module: DefinitionModule;
  visibles: readonly Fiche[];
  peutEcrire: boolean;
  utilisateur: string;
  modeFormation: boolean;
  /** The currency shown after amounts in an exported workbook. */
  devise: string;
  onMutationExterne?: EnvoiChangement;
  onMessage(message: string): void;
  /** After an import that wrote rows: reload and notify the shell. */
  onImporte(): Promise<void>;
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
        accept: TYPES_FICHIER_CSV,
        async onFichier(fichier) {
          c.fermerTiroir();
          // On a collaborator device each row goes to the main device as an upsert mutation;
          // elsewhere the import writes locally itself.
          const ecrire =
            c.onMutationExterne && !c.modeFormation
              ? (table: string, fiche: Record<string, unknown>) =>
                  ecrireEnregistrement(table, fiche, undefined, {
                    utilisateur: c.utilisateur,
                    modeFormation: false,
                    onMutationExterne: c.onMutationExterne,
                  })
              : undefined;
          const options = {
            module: c.module,
            fichier,
            utilisateur: c.utilisateur,
            peutEcrire: c.peutEcrire,
            modeFormation: c.modeFormation,
            ecrire,
          };
          const r = (await estUnClasseur(fichier)) ? await (await chargerClasseur()).importerExcel(options) : await importerCsv(options);
          c.onMessage(r.message);
          if (r.importees > 0) await c.onImporte();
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
