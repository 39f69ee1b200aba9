// The alignment editor's bar over the module's record table: the target and the groups of
// choices. Shown while the editor is on; loaded with the other document views (vues.ts).
import { champParCle } from '../../records/catalogue';
import type { DefinitionModule } from '../../records/catalogue/types';
import { LIGNE_EN_TETE } from '../preferences-tableau';
import type { AlignementH, AlignementV, Densite } from '../types';
import type { CibleAlignement, DocumentsEspace } from './useDocumentsEspace';

const HORIZONTAL: [AlignementH, string][] = [['left', 'Gauche'], ['center', 'Centré'], ['right', 'Droite']];
const VERTICAL: [AlignementV, string][] = [['top', 'Haut'], ['middle', 'Milieu'], ['bottom', 'Bas']];
const MARGES: [Densite, string][] = [['compact', 'Compact'], ['normal', 'Normal'], ['confort', 'Confort']];

/** "En-tête · label", "Ligne n · label", or the invitation to click. */
export function texteCible(module: DefinitionModule, cible: CibleAlignement | null, rang: (id: string) => number): string {
  if (!cible) return 'Cliquez sur une cellule du tableau';
  const libelle = champParCle(module, cible.cle)?.libelle ?? cible.cle;
  if (cible.ligne === LIGNE_EN_TETE) return 'En-tête · ' + libelle;
  return 'Ligne ' + (rang(cible.ligne) + 1) + ' · ' + libelle;
}

export function BarreAlignement(p: { module: DefinitionModule; docs: DocumentsEspace; rang(id: string): number }) {
  const a = p.docs.alignement;
  const type = a.cible ? (champParCle(p.module, a.cible.cle)?.type ?? '') : '';
  const resolu = a.resolu(type);
  const bouton = (testId: string, libelle: string, actif: boolean, action: () => void, desactive = false) => (
    <button
      key={testId}
      type="button"
      class={'quorix-bouton quorix-bouton-compact' + (actif ? ' quorix-actif' : '')}
      aria-pressed={actif ? 'true' : 'false'}
      data-testid={testId}
      disabled={desactive}
      onClick={action}
    >
      {libelle}
    </button>
  );
  return (
    <div class="quorix-barre-alignement" role="toolbar" aria-label="Alignement et espacement des cellules du tableau" data-testid="barre-alignement-cellules">
      <strong data-testid="align-cible-label">{texteCible(p.module, a.cible, p.rang)}</strong>
      <div class="quorix-groupe" role="group" aria-label="Portée">
        <span class="quorix-groupe-libelle">Portée</span>
        {bouton('align-portee-cellule', 'Cellule', a.portee === 'cellule', () => a.setPortee('cellule'))}
        {bouton('align-portee-colonne', 'Colonne', a.portee === 'colonne', () => a.setPortee('colonne'))}
      </div>
      <div class="quorix-groupe" role="group" aria-label="Horizontal">
        <span class="quorix-groupe-libelle">Horizontal</span>
        {HORIZONTAL.map(([h, l]) => bouton('align-h-' + h, l, resolu.h === h, () => a.appliquer({ h }), !a.cible))}
      </div>
      <div class="quorix-groupe" role="group" aria-label="Vertical">
        <span class="quorix-groupe-libelle">Vertical</span>
        {VERTICAL.map(([v, l]) => bouton('align-v-' + v, l, resolu.v === v, () => a.appliquer({ v }), !a.cible))}
      </div>
      <div class="quorix-groupe" role="group" aria-label="Marges">
        <span class="quorix-groupe-libelle">Marges</span>
        {MARGES.map(([pad, l]) => bouton('align-pad-' + pad, l, resolu.pad === pad, () => a.appliquer({ pad })))}
      </div>
      {bouton('align-reset', 'Réinitialiser', false, a.reinitialiser)}
    </div>
  );
}
