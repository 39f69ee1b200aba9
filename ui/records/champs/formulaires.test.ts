// The five module forms, cell by cell, must come out of the field rules for both currency labels.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../catalogue';
import { appariementTelephone, dispositionFormulaire } from './disposition';
import { largeurLibelleEm, libelleFormulaire } from './libelles';
import { presentationChamp } from './presentation';
import { FORMULAIRES_FCFA, type LigneFormulaire } from './formulaires.test-util';

/** The expected rows for another currency label: only the money labels change. */
function pourDevise(lignes: readonly LigneFormulaire[], devise: string): LigneFormulaire[] {
  return lignes.map(([cle, label, ...reste]) => [cle, label.replace('(FCFA)', `(${devise})`), ...reste] as const);
}

describe.each(['FCFA', 'CDF'])('module forms with the currency label %s', (devise) => {
  it.each(CATALOGUE.map((m) => [m.id, m] as const))('%s: every cell of the form', (id, module) => {
    const attendu = pourDevise(FORMULAIRES_FCFA[id], devise);
    const disposition = dispositionFormulaire(module.champs);
    const telephone = appariementTelephone(module.champs, devise);
    const obtenu = module.champs.map((champ): LigneFormulaire => {
      const p = presentationChamp(champ, devise);
      const d = disposition[champ.cle]!;
      return [
        champ.cle,
        libelleFormulaire(champ, devise),
        p.placeholder === '' ? null : p.placeholder,
        p.hint,
        d.ligneIndex + 1,
        d.pourcentage,
        d.profil,
        telephone[champ.cle]!,
      ];
    });
    expect(obtenu).toEqual(attendu);
  });
});

describe('currency label in widths and tooltips', () => {
  it('a money label is one capital narrower in CDF than in FCFA; other labels keep their width', () => {
    for (const module of CATALOGUE) {
      for (const champ of module.champs) {
        const fcfa = largeurLibelleEm(champ, 'FCFA');
        const cdf = largeurLibelleEm(champ, 'CDF');
        const monnaie = libelleFormulaire(champ, 'FCFA').includes('(FCFA)');
        expect(cdf, `${module.id}.${champ.cle}`).toBeCloseTo(monnaie ? fcfa - 0.68 : fcfa, 9);
      }
    }
  });

  it('the tooltip is the full catalogue label, a dash and the hint', () => {
    const champ = CATALOGUE[0]!.champs.find((c) => c.cle === 'observations')!;
    expect(presentationChamp(champ, 'FCFA')).toMatchObject({
      label: 'Brief créatif',
      labelComplet: 'Brief créatif, formats livrés, emplacements & résultats',
      tooltip: 'Brief créatif, formats livrés, emplacements & résultats — Notes facultatives',
    });
  });
});
