// The home charts as the shell assembles them: shown to the roles that read the cash book (owner
// and manager), fed with the records the device sees, and opening a module's list filtered.
import { composantDiffere } from '../../base/differe';
import { compteCourant, modeCollaborateur } from '../../accounts/etat-session';
import { tablesExternes } from '../../lan/etat-collaborateur';
import { memoriserListe } from '../../records/espace/memoire';
import type { IdModule } from '../../records/catalogue';
import { structure } from '../../records/structure/etat';
import { ouvrirModule } from '../controleur';
import { compteurs } from '../etat';

const TableauxDifferes = composantDiffere(() => import('../../records/tableaux/TableauxAccueil').then((m) => m.TableauxAccueil));

/** Roles that may see the business figures (the cash book among them). */
const ROLES_TABLEAUX = new Set(['proprietaire', 'gestionnaire']);

export const voitLesTableaux = (role: unknown): boolean => typeof role === 'string' && ROLES_TABLEAUX.has(role);

function ouvrirListe(moduleId: IdModule, reglages: { recherche?: string; filtre?: string }) {
  memoriserListe(moduleId, { recherche: reglages.recherche ?? '', filtre: reglages.filtre ?? 'TOUS', defilement: 0 });
  ouvrirModule(moduleId);
}

export function TableauxDeBord() {
  if (!voitLesTableaux(compteCourant.value?.role)) return null;
  return (
    <TableauxDifferes
      devise={structure.value.devise}
      tables={modeCollaborateur.value ? tablesExternes.value : undefined}
      version={compteurs.value}
      onOuvrirListe={ouvrirListe}
    />
  );
}
