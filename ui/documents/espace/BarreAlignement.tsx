// The alignment editor over the module's record table: the bar with its target and groups, and
// the zone around the table that turns clicks on headers and cells into targets.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { champParCle } from '../../records/catalogue';
import type { DefinitionModule } from '../../records/catalogue/types';
import { colonnesTable } from '../../records/espace/TableComplete';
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

/**
 * Around the full table: while the editor is on, a click on a header or a cell targets it
 * (instead of sorting or opening); a double click targets it and switches the editor on. The
 * target is outlined. Works from the table's roles, so the table itself needs no change.
 */
export function ZoneAlignement(p: { module: DefinitionModule; docs: DocumentsEspace; children: ComponentChildren }) {
  const zone = useRef<HTMLDivElement>(null);
  const a = p.docs.alignement;
  const colonnes = colonnesTable(p.module);

  function cibleDe(evenement: Event): CibleAlignement | null {
    const el = evenement.target instanceof Element ? evenement.target : null;
    const tete = el?.closest('[role="columnheader"]');
    const cellule = tete ? null : el?.closest('[role="cell"]');
    const case_ = tete ?? cellule;
    if (!case_ || case_.querySelector('input[type="checkbox"]') || el?.closest('input,[data-action]')) return null;
    const j = Array.prototype.indexOf.call(case_.parentElement?.children ?? [], case_) - 1;
    const colonne = colonnes[j];
    if (!colonne) return null;
    if (tete) return { ligne: LIGNE_EN_TETE, cle: colonne.cle };
    const id = case_.closest<HTMLElement>('[data-id]')?.dataset.id;
    return id === undefined ? null : { ligne: id, cle: colonne.cle };
  }

  useLayoutEffect(() => {
    const racine = zone.current;
    if (!racine) return;
    racine.querySelectorAll('.quorix-cible-alignement').forEach((e) => e.classList.remove('quorix-cible-alignement'));
    const c = a.cible;
    if (!c || !a.actif) return;
    const j = colonnes.findIndex((x) => x.cle === c.cle);
    if (j < 0) return;
    const rangee =
      c.ligne === LIGNE_EN_TETE
        ? racine.querySelector('[role="columnheader"]')?.parentElement
        : racine.querySelector(`[data-id="${CSS.escape(c.ligne)}"]`);
    rangee?.children[j + 1]?.classList.add('quorix-cible-alignement');
  });

  return (
    <div
      ref={zone}
      class="quorix-zone-alignement"
      onClickCapture={(e) => {
        if (!a.actif) return;
        const c = cibleDe(e);
        if (!c) return;
        e.preventDefault();
        e.stopPropagation();
        a.choisir(c, false);
      }}
      onDblClickCapture={(e) => {
        const c = cibleDe(e);
        if (!c) return;
        e.preventDefault();
        a.choisir(c, true);
      }}
    >
      {p.children}
    </div>
  );
}
