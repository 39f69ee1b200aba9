// A4 documents through the real program under Xvfb: a portrait record sheet and a blank form
// made from the workspace buttons, rendered in the page's worker inside WebKitGTK, saved through
// the host's file bridge into the Documents application folder, then checked by real PDF tools.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { utiliserProgramme } from './support/banc.test-util';

const PIN = '482913';
const NOM_BASE = 'quorix_com_quorix_reclamia';
const DOSSIER_APP = 'QUORIX Reclamia Pro';
const ID_FICHE = '00000000-0000-4000-8000-000000000001';

const programme = utiliserProgramme();

const attendre = (selecteur: string, contient = '') => programme.session.attendreTexte(selecteur, contient);

async function cliquer(selecteur: string): Promise<void> {
  await attendre(selecteur);
  await programme.session.cliquer(await programme.session.trouver(selecteur));
}

const saisir = (selecteur: string, valeur: string) => programme.session.saisir(selecteur, valeur);

const dossierApp = () => join(programme.home, 'Documents', DOSSIER_APP);
const fichiers = () => (existsSync(dossierApp()) ? readdirSync(dossierApp()) : []);
const outil = (commande: string, ...args: string[]) => execFileSync(commande, args, { encoding: 'utf8' });

/** Counts the page's workers and their answers, so the test knows the worker did the rendering. */
const ESPION_TRAVAILLEURS = `
  const W = window.Worker;
  window.__travailleurs = { crees: [], reponses: 0, erreurs: 0 };
  window.Worker = class extends W {
    constructor(url, options) {
      super(url, options);
      window.__travailleurs.crees.push(String(url));
      this.addEventListener('message', () => window.__travailleurs.reponses++);
      this.addEventListener('error', () => window.__travailleurs.erreurs++);
    }
  };
  return null;`;

describe('A4 documents in the desktop window', () => {
  it('saves a portrait record sheet and a blank form into the Documents application folder', async () => {
    await attendre('[data-testid="bouton-creer-proprietaire"]');
    await saisir('#init-id', 'Patron');
    await saisir('#init-pin', PIN);
    await cliquer('[data-testid="bouton-creer-proprietaire"]');
    await attendre('[data-testid="accueil"]');

    await programme.session.executerAsync(
      `
      const base = await new Promise((ok, ko) => {
        const r = indexedDB.open(args[0]);
        r.onsuccess = () => ok(r.result); r.onerror = () => ko(r.error);
      });
      await new Promise((ok, ko) => {
        const t = base.transaction('campagnes_comm', 'readwrite');
        t.objectStore('campagnes_comm').put({
          id: args[1], op_uuid: 'op-01', cree_le: '2026-12-01T08:00:00.000Z', modifie_le: '2026-12-01T08:00:00.000Z',
          version_enregistrement: 1, est_exemple: false, est_formation: false,
          numero_dossier: 'DOS-01', date_commande: '01/12/2026', date_livraison: '05/12/2026',
          nom_client: 'Supermarché Étoile', type_prestation: 'Conception graphique & Identité',
          intitule_campagne: 'Lancement', quantite: 2, prix_unitaire: 800000, montant_total: 1600000,
          montant_verse: 0, reste_a_payer: 1600000, mode_paiement: 'Espèces', statut: 'Brief reçu / Devis',
        });
        t.oncomplete = ok; t.onerror = () => ko(t.error);
      });
      base.close();
      return null;`,
      NOM_BASE,
      ID_FICHE,
    );
    await programme.session.executer(ESPION_TRAVAILLEURS);

    await cliquer('[data-testid="nav-module1"]');
    await attendre('[data-testid="liste-module1"]', 'Supermarché Étoile');
    await cliquer(`[data-id="${ID_FICHE}"] [data-action="ouvrir"]`);
    await cliquer('[data-testid="exporter-pdf-fiche-module1"]');
    const message = await attendre('[data-testid="message-info-module"]', 'Fichier enregistré dans : ');

    const fiche = fichiers().find((f) => /^module1-portrait-\d{13}\.pdf$/.test(f));
    expect(fiche, `fichiers : ${fichiers().join(', ')}`).toBeDefined();
    const cheminFiche = join(dossierApp(), fiche!);
    expect(message).toContain('Fichier enregistré dans : ' + cheminFiche);
    expect(message).toContain('(Portrait (A4 vertical))');
    expect(outil('pdfinfo', cheminFiche)).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
    expect(outil('qpdf', '--check', cheminFiche)).toContain('No syntax or stream encoding errors found');
    const texteFiche = outil('pdftotext', '-layout', cheminFiche, '-').replace(/\u00a0/g, ' ');
    expect(texteFiche).toContain('Supermarché Étoile');
    expect(texteFiche).toContain('1 600 000 FCFA');
    expect(texteFiche).toContain('Signature et cachet');

    // Rendered by the worker inside WebKitGTK, not by the page-thread fallback.
    const travailleurs = await programme.session.executer<{ crees: string[]; reponses: number; erreurs: number }>('return window.__travailleurs;');
    expect(travailleurs.crees).toHaveLength(1);
    expect(travailleurs.crees[0]).toMatch(/^quorix:\/\/app\/assets\/pdf\.worker-[\w-]+\.js$/);
    expect(travailleurs).toMatchObject({ reponses: 1, erreurs: 0 });

    // The blank form in portrait, chosen with the list's orientation selector.
    await cliquer('[data-testid="btn-retour-vue-module"]');
    await cliquer('[data-testid="orientation-liste-portrait"]');
    await cliquer('[data-testid="fiche-vierge-module1"]');
    await attendre('[data-testid="message-info-module"]', 'fiche-vierge-module1-portrait.pdf (Portrait (A4 vertical))');
    const cheminVierge = join(dossierApp(), 'fiche-vierge-module1-portrait.pdf');
    expect(fichiers().sort()).toEqual([fiche!, 'fiche-vierge-module1-portrait.pdf'].sort());
    expect(outil('pdfinfo', cheminVierge)).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
    expect(outil('qpdf', '--check', cheminVierge)).toContain('No syntax or stream encoding errors found');
    const texteVierge = outil('pdftotext', '-layout', cheminVierge, '-');
    expect(texteVierge).toContain('FICHE DE SAISIE VIERGE');
    const numeros = texteVierge
      .split('\n')
      .map((l) => /^\s*(\d{1,2})\s+\[ ?\]/.exec(l)?.[1])
      .filter(Boolean);
    expect(numeros).toEqual(Array.from({ length: 12 }, (_, i) => String(i + 1)));
    expect(texteVierge).not.toContain('Signature et cachet');
    expect(await programme.session.executer<number>('return window.__travailleurs.reponses;')).toBe(2);
  });
});
