import { describe, expect, it } from 'vitest';
import { effetRetour, type EtatRetour } from './retour';

const FERME: EtatRetour = { dialogueFormulaire: false, tiroir: false, suppression: false, menuLigne: false, vue: 'liste' };

describe('back request in the workspace', () => {
  // The first open layer closes, in this order; then the form or sheet goes back to the list,
  // except for the request Escape raises, which only closes layers.
  it.each([
    { cas: 'nothing open on the list', etat: {}, retour: null, escape: null },
    { cas: 'form', etat: { vue: 'formulaire' }, retour: 'liste', escape: null },
    { cas: 'sheet', etat: { vue: 'fiche' }, retour: 'liste', escape: null },
    { cas: 'form and its dialog', etat: { vue: 'formulaire', dialogueFormulaire: true }, retour: 'dialogue', escape: 'dialogue' },
    { cas: 'drawer over the list', etat: { tiroir: true }, retour: 'tiroir', escape: 'tiroir' },
    { cas: 'drawer and delete dialog', etat: { tiroir: true, suppression: true }, retour: 'tiroir', escape: 'tiroir' },
    { cas: 'delete dialog over the sheet', etat: { vue: 'fiche', suppression: true }, retour: 'suppression', escape: 'suppression' },
    { cas: 'delete dialog and row menu', etat: { suppression: true, menuLigne: true }, retour: 'suppression', escape: 'suppression' },
    { cas: 'row menu', etat: { menuLigne: true }, retour: 'menu', escape: 'menu' },
    {
      cas: 'everything open',
      etat: { vue: 'formulaire', dialogueFormulaire: true, tiroir: true, suppression: true, menuLigne: true },
      retour: 'dialogue',
      escape: 'dialogue',
    },
  ] as const)('$cas', ({ etat, retour, escape }) => {
    const e = { ...FERME, ...etat };
    expect(effetRetour(e, false)).toBe(retour);
    expect(effetRetour(e, true)).toBe(escape);
  });
});
