// The place of the sync-package buttons ("Exporter paquet sync (.json)", "Importer paquet sync
// (.json)") at the bottom of the team screen. The package feature adds its component here.
import type { ComponentType } from 'preact';
import { BoutonsPaquetSync } from '../paquets/BoutonsPaquetSync';

export const BOUTONS_PAQUETS_SYNC: ComponentType[] = [BoutonsPaquetSync];

export function EmplacementPaquets() {
  if (BOUTONS_PAQUETS_SYNC.length === 0) return null;
  return (
    <div class="quorix-equipe-paquets">
      {BOUTONS_PAQUETS_SYNC.map((Boutons, i) => (
        <Boutons key={i} />
      ))}
    </div>
  );
}
