// @vitest-environment happy-dom
// The print page as the webview reads it: every text of every block escaped, only checked images.
import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../records/structure/structure';
import type { DefinitionDocument } from '../types';
import { composerHtmlImpression } from './html';

const X = '<x id="pirate" onerror="1">&amp;"';

describe('print page', () => {
  it('escapes the text of every block and lets no planted image in', () => {
    const def: DefinitionDocument = {
      titre: X,
      reference: X,
      dateDocument: X,
      structure: {
        ...structureParDefaut(),
        nomOrganisme: X,
        mentionsDroite: X,
        villeSignature: X,
        signataireFonction: X,
        signataireTitre: X,
        signataireNom: X,
        afficherLogo: true,
        logoDataUrl: 'data:image/png;base64,iVBORw0KGgo" onerror="1',
        apposerCachet: true,
        cachetDataUrl: 'data:image/svg+xml;base64,PHN2Zz4=',
      },
      entetes: [X, 'b'],
      lignes: [[X, X]],
      ligneTotaux: [X, X],
      largeursColonnes: ['50%" onload="1', '50%'],
      signable: true,
      sections: [
        { titre: X, entetes: [X], lignes: [[X]], graphique: { categories: [X], series: [{ libelle: X, valeurs: [1], couleur: X, genre: 'barre' }] } },
        { titre: X, entetes: [X], lignes: [], vide: X },
      ],
    };
    const doc = new DOMParser().parseFromString(composerHtmlImpression(def), 'text/html');
    expect(doc.querySelectorAll('x, script, img, [onerror], [onload]').length).toBe(0);
    expect(doc.title).toBe(X);
    const textes = [...doc.body.querySelectorAll('*')].filter((el) => el.children.length === 0).map((el) => el.textContent ?? '');
    // The title (in upper case), organisation, right column, a header cell, two cells, two
    // totals, two section titles, a section header and cell, the empty section's sentence, and
    // the signature's place, function and name: each as written, none turned into markup.
    expect(textes.filter((t) => t.toUpperCase().includes(X.toUpperCase()))).toHaveLength(16);
    expect(doc.querySelector('.droite')!.textContent).toBe([X, 'Réf. : ' + X, 'Date : ' + X].join('\n'));
    expect(doc.querySelector('.nom')!.textContent).toBe(X + ' ' + X);
  });
});
