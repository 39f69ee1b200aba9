// The organisation identity in use: the merged identity every screen and document reads, and the
// team phone prefix that follows its country. Adopted at boot, from the settings, a restored
// backup or the main device's snapshot.
import { batch, signal } from '@preact/signals';
import { paysParCode } from '../champs/pays';
import { fusionnerStructure, structureParDefaut, type StructureOrganisme } from './structure';

export const structure = signal<StructureOrganisme>(structureParDefaut());
/** Dialling code of the organisation's country plus a space, prefilled in team phone fields. */
export const prefixeTelephoneEquipe = signal('');

/** Adopts an organisation identity (merged over the defaults) and what depends on it. */
export function adopterStructure(valeur: unknown): void {
  const s = fusionnerStructure(valeur);
  batch(() => {
    structure.value = s;
    prefixeTelephoneEquipe.value = `${paysParCode(s.paysCode).indicatif} `;
  });
}

/** Back to the identity of a page that has just loaded. */
export function reinitialiserStructure(): void {
  structure.value = structureParDefaut();
  prefixeTelephoneEquipe.value = '';
}
