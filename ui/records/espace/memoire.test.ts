import { beforeEach, describe, expect, it } from 'vitest';
import { module1, module2 } from '../catalogue';
import { lireMemoire, memoriserListe, oublierMemoires, reglagesInitiaux } from './memoire';

beforeEach(oublierMemoires);

describe('list memory', () => {
  it('starts from the module defaults when nothing is remembered', () => {
    expect(reglagesInitiaux(module1, undefined)).toEqual({ recherche: '', filtre: 'TOUS', colonneTri: 'date_commande', sensTri: 'desc' });
    expect(reglagesInitiaux(module2, undefined)).toEqual({ recherche: '', filtre: 'TOUS', colonneTri: 'code_offre', sensTri: 'asc' });
    expect(reglagesInitiaux({}, undefined)).toEqual({ recherche: '', filtre: 'TOUS', colonneTri: '', sensTri: 'desc' });
  });

  it('keeps each module apart and restores what was left', () => {
    memoriserListe('module1', { recherche: 'etoile', filtre: 'Livrée & Soldée', colonneTri: 'nom_client', sensTri: 'asc' });
    memoriserListe('module1', { defilement: 480 });
    memoriserListe('module2', { recherche: 'pack' });
    expect(lireMemoire('module1')).toEqual({
      recherche: 'etoile',
      filtre: 'Livrée & Soldée',
      colonneTri: 'nom_client',
      sensTri: 'asc',
      defilement: 480,
    });
    expect(reglagesInitiaux(module1, lireMemoire('module1'))).toEqual({
      recherche: 'etoile',
      filtre: 'Livrée & Soldée',
      colonneTri: 'nom_client',
      sensTri: 'asc',
    });
    expect(lireMemoire('module3')).toBeUndefined();
  });

  it('falls back to the defaults for an empty remembered sort', () => {
    memoriserListe('module2', { recherche: 'pack' });
    expect(reglagesInitiaux(module2, lireMemoire('module2'))).toEqual({
      recherche: 'pack',
      filtre: 'TOUS',
      colonneTri: 'code_offre',
      sensTri: 'asc',
    });
  });

  it('hands out copies: changing one does not change the memory', () => {
    memoriserListe('module1', { recherche: 'a' });
    lireMemoire('module1')!.recherche = 'b';
    expect(lireMemoire('module1')!.recherche).toBe('a');
  });
});
