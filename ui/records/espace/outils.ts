// The list tools (CSV export and import) and the record sheet's WhatsApp summary, built on the
// CSV exchange and record summary operations.
import type { DefinitionModule } from '../catalogue/types';
import { exporterCsv, importerCsv } from '../csv';
import { envoyerResumeWhatsApp } from '../resume';
import { structureParDefaut, type StructureOrganisme } from '../structure/structure';
import { ecrireEnregistrement, type GestionnaireMutation } from '../formulaire/ecriture';
import type { Fiche } from './liste';
import type { Outil } from './VueListe';

/** Files the import's chooser offers. */
export const TYPES_FICHIER_CSV = '.csv,text/csv';

export interface ContexteOutils {
  module: DefinitionModule;
  visibles: readonly Fiche[];
  peutEcrire: boolean;
  utilisateur: string;
  modeFormation: boolean;
  onMutationExterne?: GestionnaireMutation;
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
          const r = await importerCsv({
            module: c.module,
            fichier,
            utilisateur: c.utilisateur,
            peutEcrire: c.peutEcrire,
            modeFormation: c.modeFormation,
            ecrire,
          });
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
  return outils;
}

/** The WhatsApp summary of one record, reporting in the message bar. */
export function actionWhatsApp(
  module: DefinitionModule,
  structure: StructureOrganisme | undefined,
  devise: string | undefined,
  onMessage: (message: string) => void,
): (fiche: Fiche) => void {
  const identite = structure ?? structureParDefaut();
  return (fiche) => {
    void envoyerResumeWhatsApp(module, fiche, {
      nomOrganisme: identite.nomOrganisme,
      devise: devise ?? identite.devise,
    }).then((r) => onMessage(r.message));
  };
}
