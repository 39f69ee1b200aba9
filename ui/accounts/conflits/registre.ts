// How each kind of conflict is settled. A package conflict, and any conflict on the main device,
// is written here; a LAN conflict on a collaborator device is sent back through the LAN server,
// which the collaborator mode registers.
import { resoudreLocalement } from './locale';
import type { ChoixConflit, ConflitSync, ResultatResolution, SourceConflit } from './types';

export type Appareil = 'principal' | 'collaborateur';

/** `utilisateur`: the acting account's identifiant ("proprietaire" without one). */
export type Resolveur = (conflit: ConflitSync, choix: ChoixConflit, utilisateur: string) => Promise<ResultatResolution>;

const cle = (source: SourceConflit, appareil: Appareil) => `${appareil}:${source}`;

function parDefaut(): Map<string, Resolveur> {
  return new Map<string, Resolveur>([
    [cle('paquet', 'principal'), resoudreLocalement],
    [cle('wifi', 'principal'), resoudreLocalement],
    [cle('saisie', 'principal'), resoudreLocalement],
    [cle('paquet', 'collaborateur'), resoudreLocalement],
  ]);
}

let resolveurs = parDefaut();

/** Sets how conflicts of `source` are settled on `appareil` (the main device unless told). */
export function enregistrerResolution(source: SourceConflit, fn: Resolveur, appareil: Appareil = 'principal'): void {
  resolveurs.set(cle(source, appareil), fn);
}

export function resolveurPour(source: SourceConflit, appareil: Appareil): Resolveur | undefined {
  return resolveurs.get(cle(source, appareil));
}

/** Back to the built-in resolvers (tests). */
export function reinitialiserResolutions(): void {
  resolveurs = parDefaut();
}
