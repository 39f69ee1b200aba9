import { afterEach, describe, expect, it, vi } from 'vitest';
import { evaluerChampsCalcules, module1, module2, module3, module4, module5 } from '../catalogue';
import { NUMERO_SUPPORT_WHATSAPP, PREFIXE_WHATSAPP } from '../../base/produit';
import { adresseWhatsApp } from '../../base/whatsapp';
import { envoyerResumeWhatsApp, MESSAGE_RESUME_OUVERT, telephoneDeLaFiche, texteResumeFiche } from '.';

const NBSP = '\u00A0';
const agence = { nomOrganisme: 'Studio Kongo', devise: 'FCFA' };
const campagne = { ...evaluerChampsCalcules(module1, module1.exemples[0]), observations: '   ', id: 'x', est_exemple: true };

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('record summary text', () => {
  it('writes the bold title, then the filled fields with money text, without the empty note', () => {
    expect(texteResumeFiche(module1, campagne, agence)).toBe(
      [
        '*Studio Kongo — Campagne / Devis*',
        '- N° devis / dossier : YQZ-CMP-001',
        '- Date commande : 28/11/2026',
        '- Date livraison / diff. : 05/12/2026',
        '- Client / PME : Supermarché Étoile Plus (Poto-Poto)',
        '- Prestation : Animation commerciale & Street marketing',
        '- Campagne / Projet : Lancement Promo Fêtes — 2 journées sonorisation + 4 hôtesses + 2 000 flyers',
        '- Unités / Mois : 2',
        `- Prix unitaire : 175${NBSP}000 FCFA`,
        `- Total facture : 350${NBSP}000 FCFA`,
        `- Acompte reçu : 210${NBSP}000 FCFA`,
        `- Solde à payer : 140${NBSP}000 FCFA`,
        '- Paiement : MTN Mobile Money',
        '- État campagne : En diffusion / Terrain',
      ].join('\n'),
    );
  });

  it.each([
    ['a margin is not money', module2, { marge_unitaire: -1500 }, 'FCFA', '- Marge nette : -1500'],
    ['a stock value is money', module3, { valeur_stock: 259000 }, 'FCFA', `- Valeur stock : 259${NBSP}000 FCFA`],
    ['amounts carry the organisation currency, rounded', module2, { prix_unitaire: 2.5 }, 'CDF', '- Tarif client : 3 CDF'],
    ['a blank currency falls back to FCFA', module2, { cout_revient: 1000 }, ' ', `- Coût prod. / achat : 1${NBSP}000 FCFA`],
    ['zero is a value', module1, { montant_verse: 0 }, 'FCFA', '- Acompte reçu : 0 FCFA'],
  ] as const)('%s', (_, module, fiche, devise, ligne) => {
    const lignes = texteResumeFiche(module, fiche, { nomOrganisme: 'A', devise }).split('\n');
    expect(lignes).toEqual([`*A — ${module.objetCentral}*`, ligne]);
  });

  it('skips missing, null and blank values', () => {
    const texte = texteResumeFiche(module1, { nom_client: null, statut: '', observations: ' \n ', intitule_campagne: undefined }, agence);
    expect(texte).toBe('*Studio Kongo — Campagne / Devis*');
  });
});

describe('who the summary goes to', () => {
  const annuaire = [
    { nom_complet: 'Supermarche  etoile plus (poto-poto)', telephone: '+242 06 999 99 99', est_exemple: true },
    { nom_complet: 'Supermarché Étoile Plus (Poto-Poto)', telephone: '+242 06 000 11 22', ville_quartier: 'Poto-Poto' },
    { nom_complet: 'Imprimerie du Fleuve', telephone: '05 444 55 66' },
  ];
  it.each([
    ["a campaign: its client's phone from the directory (the real record over a sample)", module1, campagne, '242060001122'],
    ['a campaign whose client is not in the directory: nobody', module1, { ...campagne, nom_client: 'Client de passage' }, ''],
    ['a campaign whose client has no phone: nobody', module1, { nom_client: 'Sans numéro' }, ''],
    ['a contact: its own phone', module4, { nom_complet: 'Imprimerie du Fleuve', telephone: '+242 05 444 55 66' }, '242054445566'],
    ['a contact without a phone: nobody, not another contact of the same name', module4, { nom_complet: 'Imprimerie du Fleuve', telephone: '' }, ''],
    ['a price offer: nobody', module2, { intitule_offre: 'Pack logo' }, ''],
    ['a support in stock: nobody', module3, { designation: 'Roll-up' }, ''],
    ['a cash operation: nobody', module5, { libelle_operation: 'Supermarché Étoile Plus (Poto-Poto)' }, ''],
  ] as const)('%s', (_, module, fiche, chiffres) => {
    const adresse = adresseWhatsApp('Récapitulatif', telephoneDeLaFiche(module, fiche, annuaire));
    expect(adresse).toBe(`${PREFIXE_WHATSAPP}${chiffres}?text=R%C3%A9capitulatif`);
    expect(adresse).not.toContain(NUMERO_SUPPORT_WHATSAPP);
  });
});

describe('sending the summary', () => {
  it("opens WhatsApp with the text for the record's contact, without the internal status and notes, or for nobody", async () => {
    const open = vi.fn();
    vi.stubGlobal('window', { open });
    const notee = { ...campagne, observations: 'sono + tente réservées' };
    const r = await envoyerResumeWhatsApp(module1, notee, agence, '+242 06 000 11 22');
    expect(r).toEqual({ ok: true, texte: texteResumeFiche(module1, notee, agence, true), message: MESSAGE_RESUME_OUVERT });
    expect(r.texte).not.toContain('En diffusion');
    expect(r.texte).not.toContain('sono + tente');
    expect(r.texte).toContain('- Solde à payer : 140');
    const adresse = new URL(open.mock.calls[0]![0] as string);
    expect(adresse.href.startsWith(`${PREFIXE_WHATSAPP}242060001122?`)).toBe(true);
    expect(adresse.searchParams.get('text')).toBe(r.texte);

    // Nobody named: the user picks the recipient, and the summary stays whole.
    const sans = await envoyerResumeWhatsApp(module1, notee, agence);
    expect((open.mock.calls[1]![0] as string).startsWith(`${PREFIXE_WHATSAPP}?text=`)).toBe(true);
    expect(sans.texte).toContain('sono + tente');
  });

  it('reports an opening that fails', async () => {
    const r = await envoyerResumeWhatsApp(module1, campagne, agence, '', async () => {
      throw new Error('Lien refusé.');
    });
    expect(r).toMatchObject({ ok: false, message: 'Lien refusé.' });
  });
});
