import { describe, expect, it } from 'vitest';
import { empilerHistorique, memeDestination, resoudreRetour, type EntreeNavigation } from './navigation';

const accueil: EntreeNavigation = { ecran: 'accueil' };
const mod = (moduleId: string, sousRubrique?: string): EntreeNavigation =>
  sousRubrique === undefined ? { ecran: 'module', moduleId } : { ecran: 'module', moduleId, sousRubrique };

/** Walks the way the controller does: forward pushes, back pops through the back rule. */
function parcours(pas: ('retour' | EntreeNavigation)[]) {
  let courante: EntreeNavigation = accueil;
  let historique: EntreeNavigation[] = [];
  const vus: (EntreeNavigation | null)[] = [];
  for (const p of pas) {
    if (p === 'retour') {
      const r = resoudreRetour(historique, courante);
      historique = r.nouvellePile;
      if (r.precedent) courante = r.precedent;
      vus.push(r.precedent);
    } else {
      historique = empilerHistorique(historique, courante, p);
      courante = p;
    }
  }
  return { courante, historique, vus };
}

describe('same destination', () => {
  it.each([
    [accueil, { ecran: 'accueil', moduleId: '' }, true],
    [mod('module1'), mod('module1', ''), true],
    [mod('module1'), mod('module2'), false],
    [mod('module1', 'a'), mod('module1', 'b'), false],
    [{ ecran: 'aide' }, { ecran: 'apropos' }, false],
  ] as [EntreeNavigation, EntreeNavigation, boolean][])('%j vs %j', (a, b, attendu) => {
    expect(memeDestination(a, b)).toBe(attendu);
    expect(memeDestination(b, a)).toBe(attendu);
  });
});

describe('history and back rule', () => {
  it('module 1 → module 2 → settings, then back three times ends on the dashboard', () => {
    const { vus, historique, courante } = parcours([mod('module1'), mod('module2'), { ecran: 'parametres' }, 'retour', 'retour', 'retour', 'retour']);
    expect(vus).toEqual([mod('module2'), mod('module1'), accueil, null]);
    expect(historique).toEqual([]);
    expect(courante).toEqual(accueil);
  });

  it('opening the current destination again pushes nothing', () => {
    const h = empilerHistorique([accueil], mod('module1'), mod('module1'));
    expect(h).toEqual([accueil]);
  });

  it('keeps only the last 40 entries after 41 moves', () => {
    const pas = Array.from({ length: 41 }, (_, i) => mod(`module${(i % 5) + 1}`));
    const { historique } = parcours(pas);
    expect(historique).toHaveLength(40);
    // The dashboard (first left) was dropped; the oldest kept is the first module opened.
    expect(historique[0]).toEqual(mod('module1'));
    expect(historique[39]).toEqual(mod('module5'));
  });

  it('honours a smaller maximum and does not mutate its input', () => {
    const avant = [accueil, mod('module1')];
    const figee = JSON.stringify(avant);
    const h = empilerHistorique(avant, mod('module2'), { ecran: 'aide' }, 2);
    expect(h).toEqual([mod('module1'), mod('module2')]);
    expect(JSON.stringify(avant)).toBe(figee);
  });

  it('stores a copy of the current entry, not the caller object', () => {
    const courante = mod('module3');
    const h = empilerHistorique([], courante, accueil);
    courante.moduleId = 'module4';
    expect(h[0]).toEqual(mod('module3'));
  });

  it.each([
    ['a sub-section falls back to its screen and module', [], mod('module2', 'fiche'), mod('module2')],
    ['a screen other than the dashboard falls back to it', [], { ecran: 'aide' }, accueil],
    ['a module without sub-section falls back to the dashboard', [], mod('module4'), accueil],
    ['the dashboard with an empty history goes nowhere', [], accueil, null],
    ['the last history entry wins over the fallbacks', [accueil, { ecran: 'aide' }], mod('module2', 'fiche'), { ecran: 'aide' }],
  ] as [string, EntreeNavigation[], EntreeNavigation, EntreeNavigation | null][])('%s', (_, historique, courante, precedent) => {
    const r = resoudreRetour(historique, courante);
    expect(r.precedent).toEqual(precedent);
    expect(r.nouvellePile).toEqual(historique.slice(0, -1));
  });
});
