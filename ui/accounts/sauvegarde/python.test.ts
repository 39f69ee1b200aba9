// The backup format checked against an independent implementation: Python's `cryptography`
// (Debian's python3-cryptography, installed for /usr/bin/python3 by the setup script).
import 'fake-indexeddb/auto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeEach, describe, expect, it } from 'vitest';
import { ecrireFiche, lireFiches, lireParametre, mettreEntrees, supprimerBase, TABLES_MODULES } from '../../records/db';
import { creerFichierSauvegarde, restaurerDepuisTexte } from './operations';

const PYTHON = '/usr/bin/python3';
const SCRIPT = join(import.meta.dirname, '../../../tests/python/sauvegarde.py');
const PHRASE = 'Phrase très secrète';
const dossier = mkdtempSync(join(tmpdir(), 'quorix-sauvegarde-'));

function python(args: string[], entree?: string): string {
  return execFileSync(PYTHON, [SCRIPT, ...args], {
    input: entree,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
}

beforeEach(async () => {
  await supprimerBase();
});
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

// Three key derivations of 600000 iterations per test on a shared machine.
describe('backup files and Python cryptography', { timeout: 60_000 }, () => {
  it('Python decrypts a backup made by the program: key order, counts and records', async () => {
    await ecrireFiche('campagnes_comm', { id: 'c1', nom_client: 'Société Élan' }, 'u');
    await ecrireFiche('campagnes_comm', { id: 'c1', nom_client: 'Société Élan 2' }, 'u');
    await ecrireFiche('campagnes_comm', { id: 'c2' }, 'u', true);
    await ecrireFiche('caisse_agence', { id: 'k1', montant: 15000 }, 'u');
    const { nom, texte } = await creerFichierSauvegarde(PHRASE, { nomOrganisme: 'Agence Été' });
    const chemin = join(dossier, nom);
    writeFileSync(chemin, texte, 'utf8');
    const r = JSON.parse(python(['dechiffrer', chemin, PHRASE])) as {
      cles_enveloppe: string[];
      cles: string[];
      comptes: Record<string, number>;
      compact: boolean;
      contenu: Record<string, unknown>;
    };
    expect(r.cles_enveloppe).toEqual(['version', 'algorithme', 'kdf', 'iterations', 'sel', 'iv', 'donnees']);
    expect(r.cles).toEqual(['application', 'exporte_le', 'structure', ...TABLES_MODULES]);
    expect(r.comptes).toEqual({ campagnes_comm: 2, tarifs_comm: 0, stocks_supports: 0, clients_prestataires: 0, caisse_agence: 1 });
    expect(r.compact).toBe(true);
    expect(r.contenu.structure).toEqual({ nomOrganisme: 'Agence Été' });
    expect(r.contenu.campagnes_comm).toEqual(await lireFiches('campagnes_comm'));
    expect(() => python(['dechiffrer', chemin, 'mauvaise phrase'])).toThrow();
  });

  it('the program restores an envelope built by Python, versions unchanged', async () => {
    await mettreEntrees('tarifs_comm', [{ id: 'ancien' }]);
    const fiches = [
      { id: 'p1', op_uuid: 'op-p1', version_enregistrement: 5, cree_le: '2026-01-01T00:00:00.000Z', modifie_le: '2026-02-01T00:00:00.000Z', est_exemple: false, est_formation: false, intitule_offre: 'Bâche 3×2' },
      { id: 'p2', op_uuid: 'op-p2', version_enregistrement: 12, cree_le: '2026-01-01T00:00:00.000Z', modifie_le: '2026-03-01T00:00:00.000Z', est_exemple: false, est_formation: false, prix_unitaire: 25000 },
    ];
    const clair = { application: 'com.quorix.reclamia', exporte_le: '2026-12-14T08:00:00.000Z', structure: { nomOrganisme: 'Depuis Python' }, tarifs_comm: fiches };
    const texte = python(['chiffrer', PHRASE], JSON.stringify(clair));
    const r = await restaurerDepuisTexte(texte, PHRASE, 'proprietaire');
    expect(r).toEqual({ ok: true, valeur: { tablesRestaurees: 1, lignesRestaurees: 2, structure: { nomOrganisme: 'Depuis Python' } } });
    expect((await lireFiches('tarifs_comm')).sort((a, b) => a.id.localeCompare(b.id))).toEqual(fiches);
    expect(await lireParametre('structure')).toEqual({ nomOrganisme: 'Depuis Python' });
  });
});
