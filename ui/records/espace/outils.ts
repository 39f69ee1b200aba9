// The list tools and the record sheet's share action, built from the CSV exchange and the
// record summary operations.
import type { DefinitionModule } from '../catalogue/types';
import type { StructureOrganisme } from '../../shell/structure';
import type { GestionnaireMutation } from '../formulaire/ecriture';
import type { Fiche } from './liste';
import type { Outil } from './VueListe';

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

export function outilsListe(_contexte: ContexteOutils): Outil[] {
  return [];
}

/** The WhatsApp summary of one record, or undefined when it is not available. */
export function actionWhatsApp(
  _module: DefinitionModule,
  _structure: StructureOrganisme | undefined,
  _devise: string | undefined,
  _onMessage: (message: string) => void,
): ((fiche: Fiche) => void) | undefined {
  return undefined;
}
