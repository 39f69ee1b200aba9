// The workspace's three views and the title each one gives the shell.
import type { DefinitionModule } from '../catalogue/types';

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

export function titreVue(module: DefinitionModule, vue: VueEspace, edition: boolean): string {
  if (vue === 'formulaire') return (edition ? 'Modifier — ' : 'Nouveau — ') + module.objetCentral;
  if (vue === 'fiche') return 'Fiche — ' + module.objetCentral;
  return module.nom;
}
