// The zone around the module's record table that turns clicks on headers and cells into targets
// of the alignment editor. Always there (a double click switches the editor on), so it stays in
// the workspace's own script; the bar itself is loaded with the first use.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { DefinitionModule } from '../../records/catalogue/types';
import { colonnesTable } from '../../records/espace/TableComplete';
import { LIGNE_EN_TETE } from '../preferences-tableau';
import type { CibleAlignement, DocumentsEspace } from './useDocumentsEspace';
// The table's placement classes (vertical, padding) and the target's outline.
import '../documents.css';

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
