// Naming a change the main device refused for good, so the collaborator knows which one and why.
import { moduleParTable } from '../../records/catalogue';
import { idCible, type Changement } from '../../records/formulaire/changement';
import { detailRefus } from './textes';

export function descriptionRefus(m: Changement, raison: string): string {
  const nature = m.type === 'delete' ? 'suppression' : m.base_version === undefined ? 'creation' : 'modification';
  return detailRefus(nature, idCible(m), moduleParTable(m.table)?.nomCourt ?? m.table, raison);
}
