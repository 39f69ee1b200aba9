// A numbered campaign with its lines travels like any record: a backup restored on a new
// installation, a package imported by another one, and a phone's edit taken in by the main device
// keep its numbers, dates, lines and tax; the next number then follows the ones it brought.
import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, quantiteEtPrix } from '../../records/catalogue';
import { ecrireFiche, ecrireMeta, lireFiche, supprimerBase, type FicheModule } from '../../records/db';
import { creerFichierSauvegarde, restaurerDepuisTexte } from '../../accounts/sauvegarde/operations';
import { creerPaquet, importerTextePaquet } from '../../accounts/paquets/operations';
import { appliquerAttente } from '../../lan/maitre/cycle/application';
import { CLE_EN_ATTENTE, normaliserAttente } from '../../lan/maitre/cycle/regles';
import { structureParDefaut } from '../../records/structure/structure';
import { attribuerNumero } from './emission';

const T = 'campagnes_comm';
const TVA = { libelle: 'TVA', taux: 18 };
const LIGNES = [
  { designation: 'Conception affiche', quantite: 1, prix_unitaire: 150000 },
  { designation: 'Impression bâche', quantite: 2, prix_unitaire: 100000 },
];
const options = { utilisateur: 'proprietaire', validiteJours: 30, maintenant: new Date(2026, 5, 1) };
/** What the numbering and the lines add to a campaign. */
const PORTEES = ['numero_devis', 'date_devis', 'validite_devis', 'numero_facture', 'date_facture', 'lignes_devis', 'taxe_devis', 'montant_total'] as const;
const portees = (f: Record<string, unknown> | undefined) => Object.fromEntries(PORTEES.map((c) => [c, f?.[c]]));

async function campagneNumerotee(id: string): Promise<FicheModule> {
  await ecrireFiche(T, evaluerChampsCalcules(module1, { id, numero_dossier: 'D-' + id, nom_client: 'Client', ...quantiteEtPrix(LIGNES, TVA), lignes_devis: LIGNES, taxe_devis: TVA }), 'u');
  await attribuerNumero('devis', id, options);
  return attribuerNumero('facture', id, options);
}

beforeEach(async () => {
  await supprimerBase();
});

describe('a numbered campaign travels whole', () => {
  it('through a backup restored on a new installation, where the next number follows', async () => {
    const avant = await campagneNumerotee('a');
    expect(portees(avant)).toMatchObject({ numero_devis: 'DEV-2026-0001', numero_facture: 'FAC-2026-0001', montant_total: 413000 });
    const { texte } = await creerFichierSauvegarde('phrase-secrete', { ...structureParDefaut(), rccm: 'CG-BZV-1', assujettiTva: true });
    await supprimerBase();
    const r = await restaurerDepuisTexte(texte, 'phrase-secrete', 'u');
    expect(r.ok).toBe(true);
    expect(portees(await lireFiche(T, 'a'))).toEqual(portees(avant));
    // The settings of quotes and invoices come back with the identity.
    expect(r.ok && r.valeur.structure).toMatchObject({ rccm: 'CG-BZV-1', assujettiTva: true });
    await ecrireFiche(T, { id: 'b', nom_client: 'Autre', quantite: 1, prix_unitaire: 10 }, 'u');
    expect((await attribuerNumero('devis', 'b', options)).numero_devis).toBe('DEV-2026-0002');
  });

  it('through a package imported by another installation', async () => {
    const avant = await campagneNumerotee('a');
    const { texte } = await creerPaquet('appareil-a');
    await supprimerBase();
    const r = await importerTextePaquet(texte, 'u');
    expect(r.ok).toBe(true);
    expect(portees(await lireFiche(T, 'a'))).toEqual(portees(avant));
  });

  it("through a phone's edit: the main device keeps what the phone's form does not carry", async () => {
    const avant = await campagneNumerotee('a');
    // The phone's form sends the campaign's fields and lines, never its numbers.
    const { numero_devis: _n1, date_devis: _d1, validite_devis: _v1, numero_facture: _n2, date_facture: _d2, ...edition } = avant;
    await ecrireMeta(CLE_EN_ATTENTE, {
      ...normaliserAttente(null),
      mutations: [
        {
          op_uuid: 'op-tel-1',
          type: 'upsert',
          table: T,
          utilisateur: 'awa',
          base_op_uuid: avant.op_uuid,
          base_version: avant.version_enregistrement,
          record: { ...edition, op_uuid: 'op-tel-1', version_enregistrement: avant.version_enregistrement + 1, mode_paiement: 'Wave' },
        },
      ],
    });
    const bilan = await appliquerAttente(normaliserAttente({ mutations: [{}] }));
    expect(bilan.conflits).toEqual([]);
    const apres = await lireFiche(T, 'a');
    expect(apres?.mode_paiement).toBe('Wave');
    expect(portees(apres)).toEqual(portees(avant));
  });

  it('and a campaign stored before any of this reads as one line, billing what it always billed', async () => {
    await ecrireFiche(T, { id: 'ancienne', numero_dossier: 'YQZ-CMP-001', nom_client: 'Client', intitule_campagne: 'Promo', quantite: 2, prix_unitaire: 175000, montant_total: 350000, montant_verse: 210000, reste_a_payer: 140000 }, 'u');
    const { construireDocumentCommercial } = await import('./construction');
    const r = construireDocumentCommercial('facture', (await lireFiche(T, 'ancienne'))!, { structure: structureParDefaut(), contact: null, collaborateur: false });
    expect(r.ok && r.def.lignes).toEqual([['Promo', '2', '175\u00a0000 FCFA', '350\u00a0000 FCFA']]);
    expect(r.ok && r.def.commercial?.montants.map((m) => `${m.libelle} ${m.valeur}`)).toEqual(['Total 350\u00a0000 FCFA', 'Déjà reçu 210\u00a0000 FCFA', 'Reste à payer 140\u00a0000 FCFA']);
  });
});
