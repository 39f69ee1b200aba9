// The record form's rules: starting values, drafts, checks and their messages.
import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module3, module4 } from '../catalogue';
import { stockageEnPanne, stockageMemoire } from '../../base/stockage-memoire.test-util';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from './brouillons';
import { avecValeur, formulaireEdition, formulaireNouveau } from './etat';
import { valeursLues, verifierValeurs } from './validation';
import { valeursEdition, valeursNouvelle } from './valeurs';

const MAINTENANT = new Date(2026, 11, 14, 9, 30, 0);

describe('new form', () => {
  it('fills module 1 with a generated number, today, the first options and empty texts and numbers', () => {
    const v = valeursNouvelle(module1, {}, MAINTENANT);
    expect(v.numero_dossier).toMatch(/^DOS-2026-\d{4}$/);
    expect(v).toMatchObject({
      date_commande: '14/12/2026',
      date_livraison: '14/12/2026',
      type_prestation: 'Conception graphique & Identité',
      mode_paiement: 'Espèces',
      statut: 'Brief reçu / Devis',
      nom_client: '',
      intitule_campagne: '',
      quantite: '',
      prix_unitaire: '',
      montant_verse: '',
      observations: '',
    });
    expect(v).not.toHaveProperty('id');
  });

  it('starts from the draft and fills only what it lacks', () => {
    const brouillon = { numero_dossier: 'DOS-2026-0042', nom_client: 'Étoile', quantite: 3, statut: '', date_livraison: null, extra: 'x', id: 'volé' };
    const v = valeursNouvelle(module1, brouillon, MAINTENANT);
    expect(v).toMatchObject({
      numero_dossier: 'DOS-2026-0042',
      nom_client: 'Étoile',
      quantite: 3,
      statut: 'Brief reçu / Devis',
      date_livraison: '14/12/2026',
      extra: 'x',
    });
    expect(v).not.toHaveProperty('id');
  });

  it('opens a new form clean, with a write identity of its own', () => {
    const a = formulaireNouveau(module1, {}, MAINTENANT);
    const b = formulaireNouveau(module1, {}, MAINTENANT);
    expect(a).toMatchObject({ idEdite: null, base: null, erreurs: {}, dirty: false, dialogue: false });
    expect(a.jeton.id).not.toBe(b.jeton.id);
    expect(a.jeton.op).not.toBe(b.jeton.op);
  });
});

describe('editing', () => {
  const fiche = {
    id: 'f1',
    op_uuid: 'op1',
    version_enregistrement: 3,
    cree_le: '2026-01-01T00:00:00.000Z',
    code_contact: 'CLI-1',
    nom_complet: 'Clinique',
    telephone: null,
    est_exemple: true,
  };

  it('takes the fields and the id, nothing else', () => {
    expect(valeursEdition(module4, fiche)).toEqual({
      code_contact: 'CLI-1',
      nom_complet: 'Clinique',
      profil_contact: '',
      telephone: '',
      ville_quartier: '',
      page_sociale: '',
      date_inscription: '',
      statut: '',
      observations: '',
      id: 'f1',
    });
  });

  it.each([
    [3, 'op1', { version: 3, op: 'op1' }],
    [undefined, 'op1', { version: 1, op: 'op1' }],
    ['3', 'op1', { version: 1, op: 'op1' }],
    [0, undefined, { version: 0, op: '' }],
  ])('a stored version %j of operation %j is the base %j', (version, op, base) => {
    expect(formulaireEdition(module4, { ...fiche, version_enregistrement: version, op_uuid: op }).base).toEqual(base);
  });

  it('marks the form dirty on a change without touching the previous state', () => {
    const avant = formulaireEdition(module4, fiche);
    const apres = avecValeur(module4, avant, 'nom_complet', 'Clinique Royale');
    expect([avant.dirty, apres.dirty]).toEqual([false, true]);
    expect([avant.valeurs.nom_complet, apres.valeurs.nom_complet]).toEqual(['Clinique', 'Clinique Royale']);
    expect(apres.idEdite).toBe('f1');
    expect(apres.creeLeOrigine).toBe('2026-01-01T00:00:00.000Z');
  });
});

describe('checks before saving', () => {
  const valide = evaluerChampsCalcules(module1, {
    ...valeursNouvelle(module1, {}, MAINTENANT),
    nom_client: 'Supermarché Étoile',
    intitule_campagne: 'Promo',
    quantite: 2,
    prix_unitaire: 1000,
    montant_verse: 0,
  });

  it('accepts a complete record, a zero amount included', () => {
    expect(verifierValeurs(module1, valide)).toEqual({});
  });

  it.each([
    ['nom_client', '', 'Le champ « Client / PME » est obligatoire.'],
    ['nom_client', '   ', 'Le champ « Client / PME » est obligatoire.'],
    ['numero_dossier', undefined, 'Le champ « N° devis / dossier » est obligatoire.'],
    ['quantite', '', 'Le champ « Unités / Mois » est obligatoire.'],
    ['date_commande', '31/02/2026', "La date 31/02/2026 n'existe pas dans le calendrier."],
    ['date_livraison', '2026-12-01', 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).'],
    ['date_livraison', '', 'Le champ « Date livraison / diff. » est obligatoire.'],
    ['montant_verse', -5000, 'Le champ « Acompte reçu » ne peut pas être négatif.'],
    ['quantite', '-2', 'Le champ « Unités / Mois » ne peut pas être négatif.'],
    ['statut', '', 'Le champ « État campagne » est obligatoire.'],
  ])('%s = %j gives %j (full label)', (cle, valeur, message) => {
    expect(verifierValeurs(module1, { ...valide, [cle]: valeur })).toEqual({ [cle]: message });
  });

  it('reports every failing field, an optional empty field being fine', () => {
    const erreurs = verifierValeurs(module3, { seuil_alerte: -1, date_controle: '15/13/2026', observations: '' });
    expect(Object.keys(erreurs)).toEqual([
      'code_support',
      'designation',
      'categorie_support',
      'quantite_stock',
      'seuil_alerte',
      'prix_unitaire',
      'date_controle',
      'statut',
    ]);
    expect(erreurs.seuil_alerte).toBe('Le champ « Seuil mini » ne peut pas être négatif.');
    expect(erreurs.date_controle).toBe('Le mois doit être compris entre 01 et 12.');
  });
});

describe('errors while the user puts things right', () => {
  /** A module 1 form after a save attempt with an empty client, a negative advance and a bad date. */
  function apresTentative() {
    const etat = formulaireNouveau(module1, {}, MAINTENANT);
    const valeurs = { ...etat.valeurs, intitule_campagne: 'Promo', quantite: 2, prix_unitaire: 1000, montant_verse: -5, date_livraison: '31/02/2026' };
    return { ...etat, valeurs, erreurs: verifierValeurs(module1, evaluerChampsCalcules(module1, valeurs)) };
  }

  it('starts from the errors of the save attempt', () => {
    expect(Object.keys(apresTentative().erreurs)).toEqual(['date_livraison', 'nom_client', 'montant_verse']);
  });

  it.each<[string, string, unknown, Record<string, string>]>([
    ['a filled client loses its error at once', 'nom_client', 'Pharmacie du Plateau', {}],
    ['a blank client keeps it', 'nom_client', '   ', { nom_client: 'Le champ « Client / PME » est obligatoire.' }],
    ['a fixed date loses its error', 'date_livraison', '28/02/2026', {}],
    ['a date still incomplete keeps one, with its present reason', 'date_livraison', '28/02', { date_livraison: 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).' }],
    ['an advance made positive loses its error', 'montant_verse', 5, {}],
    ['an advance emptied now misses instead', 'montant_verse', '', { montant_verse: 'Le champ « Acompte reçu » est obligatoire.' }],
  ])('%s', (_, cle, valeur, reste) => {
    const avant = apresTentative();
    const apres = avecValeur(module1, avant, cle, valeur);
    const attendues = { ...avant.erreurs };
    delete attendues[cle];
    expect(apres.erreurs).toEqual({ ...attendues, ...reste });
  });

  it('adds no error before the next save, even to a field made wrong', () => {
    const propre = formulaireNouveau(module1, {}, MAINTENANT);
    expect(avecValeur(module1, propre, 'quantite', -3).erreurs).toEqual({});
    const avant = apresTentative();
    expect(avecValeur(module1, avant, 'prix_unitaire', -1).erreurs).toEqual(avant.erreurs);
  });
});

describe('drafts', () => {
  it('keys drafts by module and mode', () => {
    expect(cleBrouillon('module1', false)).toBe('quorix-draft-module1-op');
    expect(cleBrouillon('module5', true)).toBe('quorix-draft-module5-form');
  });

  it('writes, reads back and removes the whole value object', () => {
    const s = stockageMemoire();
    const cle = cleBrouillon('module1', false);
    ecrireBrouillon(cle, { nom_client: 'Étoile', quantite: 2 }, s);
    expect(JSON.parse(s.contenu.get(cle)!)).toEqual({ nom_client: 'Étoile', quantite: 2 });
    expect(lireBrouillon(cle, s)).toEqual({ nom_client: 'Étoile', quantite: 2 });
    supprimerBrouillon(cle, s);
    expect(s.contenu.has(cle)).toBe(false);
  });

  it.each([['pas du json'], ['[1,2]'], ['42'], ['null']])('a stored %j reads as an empty draft', (texte) => {
    expect(lireBrouillon('k', stockageMemoire({ k: texte }))).toEqual({});
  });

  it('ignores storage errors', () => {
    expect(() => ecrireBrouillon('k', { a: 1 }, stockageEnPanne)).not.toThrow();
    expect(lireBrouillon('k', stockageEnPanne)).toEqual({});
    expect(() => supprimerBrouillon('k', stockageEnPanne)).not.toThrow();
    expect(lireBrouillon('k', undefined)).toEqual({});
  });
});

describe('amounts and dates as typed in a form', () => {
  const base = { ...valeursNouvelle(module1, {}, MAINTENANT), nom_client: 'Étoile', intitule_campagne: 'Soldes', quantite: 2, montant_verse: 0 };

  // What the save path does: entries read, computed fields evaluated, then checked.
  const enregistrees = (saisies: Record<string, unknown>) => {
    const valeurs = evaluerChampsCalcules(module1, valeursLues(module1, { ...base, ...saisies }));
    return { valeurs, erreurs: verifierValeurs(module1, valeurs) };
  };

  it.each<[Record<string, unknown>, Record<string, unknown>]>([
    [{ prix_unitaire: '150 000,50' }, { prix_unitaire: 150000.5, montant_total: 300001 }],
    [{ prix_unitaire: '175 000 FCFA' }, { prix_unitaire: 175000, montant_total: 350000 }],
    [{ prix_unitaire: '25000', quantite: '3' }, { prix_unitaire: 25000, quantite: 3, montant_total: 75000 }],
    [{ prix_unitaire: 1000, date_livraison: '5/1/26' }, { date_livraison: '05/01/2026' }],
    [{ prix_unitaire: 1000, date_commande: '15 mars 2026' }, { date_commande: '15/03/2026' }],
  ])('%j is saved as %j', (saisies, attendu) => {
    const { valeurs, erreurs } = enregistrees(saisies);
    expect(erreurs).toEqual({});
    expect(valeurs).toMatchObject(attendu);
  });

  it.each<[Record<string, unknown>, string, string]>([
    [{ prix_unitaire: '15O 000' }, 'prix_unitaire', "Prix unitaire : « 15O 000 » n'est pas un montant."],
    [{ prix_unitaire: '25 000 x 3' }, 'prix_unitaire', "Prix unitaire : « 25 000 x 3 » n'est pas un montant."],
    [{ prix_unitaire: 1000, quantite: '2,5' }, 'quantite', "Unités / Mois : « 2,5 » n'est pas un nombre entier."],
    [{ prix_unitaire: 1000, date_livraison: '5/13/26' }, 'date_livraison', 'Date livraison / diff. : « 5/13/26 » n\'est pas une date valide : le mois doit être compris entre 01 et 12.'],
    [{ prix_unitaire: 1000, date_livraison: '31/02/2026' }, 'date_livraison', "La date 31/02/2026 n'existe pas dans le calendrier."],
  ])('%j is refused on %s', (saisies, cle, message) => {
    expect(enregistrees(saisies).erreurs[cle]).toBe(message);
  });
});
