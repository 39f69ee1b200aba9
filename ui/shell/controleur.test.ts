// @vitest-environment happy-dom
// The controller's operations against a fake IndexedDB: boot, owner creation, session restore,
// lock, counts, navigation rights, the unsaved-changes guard and the order of the back handler.
import 'fake-indexeddb/auto';
import { effect } from '@preact/signals';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { demandeEspace } from './canal-espace';
import { enregistrerCoucheRetour, fermerPremiereCouche } from '../base/couches-retour';
import { installerDonnees } from './surveillances';
import { hacherSecret } from '../records/crypto';
import { ecrireCompte, ecrireFiche, ecrireParametre, lireComptes, lireParametre, supprimerBase, lireJournalComplet, type Compte, type EntreeJournal } from '../records/db';
import { CLE_SESSION, RAISON_DEMARRAGE, RAISON_MANUELLE } from '../accounts/session';
import { structureDepuisAssistant, BROUILLON_DEFAUT } from '../accounts/assistant';
import { paysParCode } from '../records/champs/pays';
import * as controleur from './controleur';
import * as demarrage from './demarrage';
import * as sessions from './sessions';

const c = { ...controleur, ...demarrage, ...sessions };
import * as etatCadre from './etat';
import * as etatConflits from '../accounts/conflits/etat';
import * as etatSession from '../accounts/etat-session';
import * as etatSauvegarde from '../accounts/sauvegarde/etat';
import * as etatCollaborateur from '../lan/collaborateur/etat';
import * as vue from '../records/espace/vue';
import * as identite from '../records/structure/etat';

// Every owner's state under one name, as the frame sees it.
const etat = { ...etatCadre, ...etatConflits, ...etatSession, ...etatSauvegarde, ...etatCollaborateur, ...vue, ...identite };
import { structureParDefaut } from '../records/structure/structure';

beforeEach(async () => {
  await supprimerBase();
  sessionStorage.clear();
  localStorage.clear();
  etat.reinitialiserEtat();
});
afterEach(() => {
  document.body.innerHTML = '';
});

const compte = (identifiant: string, role: string, actif = true): Compte => ({
  id: `id-${identifiant}`,
  identifiant,
  nom_affiche: identifiant,
  nom_complet: identifiant,
  role: role as Compte['role'],
  sel_hex: '00'.repeat(16),
  pin_hash_hex: 'x'.repeat(64),
  actif,
  cree_le: '2026-01-01T00:00:00.000Z',
});

/** Opens a session for a role without going through the PIN. */
function session(role: string) {
  const cpt = compte(role, role);
  etat.comptes.value = [cpt];
  etat.compteCourant.value = cpt;
  etat.pret.value = true;
  return cpt;
}

describe('boot and owner creation', () => {
  it('a new installation has no account and is not locked; creating the owner stores everything and opens the session', async () => {
    await c.demarrer();
    expect(etat.pret.value).toBe(true);
    expect(etat.comptes.value).toEqual([]);
    expect(etat.verrouille.value).toBe(false);
    expect(etat.structure.value).toEqual(structureParDefaut());

    const identite = structureDepuisAssistant({ ...BROUILLON_DEFAUT, identifiant: 'Patron', nomOrganisme: 'Studio Kongo' }, paysParCode('GA'));
    etat.ecranCourant.value = 'aide';
    await c.creerCompteProprietaire('Patron', '482913', identite);

    const [stocke, ...autres] = await lireComptes();
    expect(autres).toEqual([]);
    expect(stocke).toMatchObject({
      identifiant: 'Patron',
      nom_affiche: 'Patron',
      nom_complet: 'Patron',
      role: 'proprietaire',
      actif: true,
    });
    expect(stocke!.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(stocke!.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(stocke!.cree_le).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(stocke).not.toHaveProperty('mot_de_passe_hash_hex');
    expect(stocke).not.toHaveProperty('premier_acces');
    expect(JSON.stringify(stocke)).not.toContain('482913');
    expect(stocke!.pin_hash_hex).toBe(await hacherSecret('482913', stocke!.sel_hex));

    expect(await lireParametre('structure')).toEqual(identite);
    const journal: EntreeJournal[] = await lireJournalComplet();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([['Patron', 'INITIALISATION', 'appareil_maitre', 'Studio Kongo']]);

    expect(sessionStorage.getItem(CLE_SESSION)).toBe(stocke!.id);
    expect(etat.compteCourant.value?.id).toBe(stocke!.id);
    expect(etat.comptes.value).toHaveLength(1);
    expect(etat.ecranCourant.value).toBe('accueil');
    expect(etat.structure.value.nomOrganisme).toBe('Studio Kongo');
    expect(etat.prefixeTelephoneEquipe.value).toBe('+241 ');
    expect(etat.compteurs.value).toEqual({ module1: 0, module2: 0, module3: 0, module4: 0, module5: 0 });
  }, 20_000);

  it('two owners created with the same PIN get different salts and hashes', async () => {
    await c.creerCompteProprietaire('a', '123456', structureParDefaut());
    const premier = etat.compteCourant.value!;
    await supprimerBase();
    await c.creerCompteProprietaire('b', '123456', structureParDefaut());
    const second = etat.compteCourant.value!;
    expect(premier.sel_hex).not.toBe(second.sel_hex);
    expect(premier.pin_hash_hex).not.toBe(second.pin_hash_hex);
  }, 20_000);

  it('a storage failure during creation stores nothing and opens no session', async () => {
    // A value IndexedDB cannot clone makes the identity write fail after the account write.
    const illisible = { ...structureParDefaut(), niveaux: [() => 'x'] } as unknown as ReturnType<typeof structureParDefaut>;
    await expect(c.creerCompteProprietaire('Patron', '123456', illisible)).rejects.toThrow();
    expect(await lireComptes()).toEqual([]);
    expect(await lireJournalComplet()).toEqual([]);
    expect(sessionStorage.getItem(CLE_SESSION)).toBeNull();
    expect(etat.compteCourant.value).toBeNull();
  }, 20_000);

  it('restores the session named by the marker, and locks otherwise', async () => {
    const proprio = compte('Patron', 'proprietaire');
    await ecrireCompte(proprio);
    await ecrireParametre('structure', { nomOrganisme: 'Studio' });

    sessionStorage.setItem(CLE_SESSION, proprio.id);
    await c.demarrer();
    expect(etat.compteCourant.value?.id).toBe(proprio.id);
    expect(etat.verrouille.value).toBe(false);
    expect(etat.structure.value).toEqual({ ...structureParDefaut(), nomOrganisme: 'Studio' });

    // A new start of the program: sessionStorage is empty.
    etat.reinitialiserEtat();
    sessionStorage.clear();
    await c.demarrer();
    expect(etat.compteCourant.value).toBeNull();
    expect(etat.verrouille.value).toBe(true);
    expect(etat.raisonVerrouillage.value).toBe(RAISON_DEMARRAGE);
  });

  it('counts the records before showing a restored session, not before the sign-in screen', async () => {
    const proprio = compte('Patron', 'proprietaire');
    await ecrireCompte(proprio);
    await ecrireFiche('campagnes_comm', { nom_client: 'A' }, 'Patron');

    sessionStorage.setItem(CLE_SESSION, proprio.id);
    await c.demarrer();
    expect(etat.pret.value).toBe(true);
    expect(etat.compteurs.value.module1).toBe(1);

    etat.reinitialiserEtat();
    sessionStorage.clear();
    await c.demarrer();
    expect(etat.pret.value).toBe(true);
    expect(etat.compteurs.value).toEqual({});
    // Signing in counts before the dashboard needs them.
    c.connecter(proprio);
    await vi.waitFor(() => expect(etat.compteurs.value.module1).toBe(1));
  });

  it('a marker naming a revoked account asks for the PIN', async () => {
    const revoque = compte('kevin', 'operateur', false);
    await ecrireCompte(compte('Patron', 'proprietaire'));
    await ecrireCompte(revoque);
    sessionStorage.setItem(CLE_SESSION, revoque.id);
    await c.demarrer();
    expect(etat.verrouille.value).toBe(true);
    expect(etat.compteCourant.value).toBeNull();
  });

  it('counts records without the practice ones', async () => {
    await ecrireFiche('campagnes_comm', { nom_client: 'A' }, 'p');
    await ecrireFiche('campagnes_comm', { nom_client: 'B' }, 'p');
    await ecrireFiche('campagnes_comm', { nom_client: 'essai' }, 'p', true);
    await ecrireFiche('caisse_agence', { libelle_operation: 'x' }, 'p');
    await c.compterFiches();
    expect(etat.compteurs.value).toEqual({ module1: 2, module2: 0, module3: 0, module4: 0, module5: 1 });
    expect(etat.totalFiches.value).toBe(3);
  });

  it('the latest count wins over an earlier one still reading, and a data change recounts', async () => {
    await ecrireFiche('campagnes_comm', { nom_client: 'A' }, 'p');
    const lente = c.compterFiches();
    etat.modeCollaborateur.value = true;
    etat.tablesExternes.value = { campagnes_comm: [{ id: 'x' }, { id: 'y' }, { id: 'z' }] };
    await c.compterFiches();
    await lente;
    expect(etat.compteurs.value.module1).toBe(3);

    etat.modeCollaborateur.value = false;
    const arret = installerDonnees();
    try {
      // A write from outside the workspace: the feed moves the signal, the counts follow.
      await ecrireFiche('caisse_agence', { libelle_operation: 'x' }, 'p');
      await vi.waitFor(() => expect(etat.compteurs.value.module1).toBe(1));
    } finally {
      arret();
    }
  });

  it('counts the external tables on a collaborator device', async () => {
    etat.modeCollaborateur.value = true;
    etat.tablesExternes.value = { tarifs_comm: [{ id: 'a' }, { id: 'b', est_formation: true }, { id: 'c', est_formation: false }] };
    await c.compterFiches();
    expect(etat.compteurs.value).toMatchObject({ module1: 0, module2: 2 });
  });
});

describe('sign-in and lock', () => {
  it('signing in writes the marker and shows the dashboard; locking clears it and closes the drawers', () => {
    const cpt = compte('awa', 'operateur');
    etat.verrouille.value = true;
    etat.raisonVerrouillage.value = RAISON_DEMARRAGE;
    etat.ecranCourant.value = 'aide';
    c.connecter(cpt);
    expect(sessionStorage.getItem(CLE_SESSION)).toBe(cpt.id);
    expect([etat.verrouille.value, etat.raisonVerrouillage.value, etat.ecranCourant.value]).toEqual([false, '', 'accueil']);

    etat.tiroirPrincipalOuvert.value = true;
    etat.dialogueSauvegarde.value = { mode: 'export' };
    c.verrouillerSession();
    expect(sessionStorage.getItem(CLE_SESSION)).toBeNull();
    expect([etat.verrouille.value, etat.raisonVerrouillage.value]).toEqual([true, RAISON_MANUELLE]);
    expect(etat.tiroirPrincipalOuvert.value).toBe(false);
    expect(etat.dialogueSauvegarde.value).toBeNull();
  });
});

describe('training mode and sessions', () => {
  it.each([
    ['the padlock', () => c.verrouillerSession()],
    ['inactivity', () => c.verrouillerAvecRaison('inactivite')],
  ])('ends when the session locks (%s), and stays off for the same account signing in again', (_, verrouiller) => {
    const awa = compte('awa', 'operateur');
    c.connecter(awa);
    etat.modeFormation.value = true;
    verrouiller();
    expect(etat.modeFormation.value).toBe(false);
    c.connecter(awa);
    expect(etat.modeFormation.value).toBe(false);
  });

  it('ends when another account signs in on the main device (not for the same one) and with a session from the join screen', () => {
    const awa = compte('awa', 'operateur');
    c.connecter(awa);
    etat.modeFormation.value = true;
    c.connecter(awa);
    expect(etat.modeFormation.value).toBe(true);
    c.connecter(compte('binta', 'gestionnaire'));
    expect(etat.modeFormation.value).toBe(false);

    etat.modeFormation.value = true;
    c.connecterCollaborateur({ ok: true, token: 'jeton-2', compte: compte('chris', 'lecteur') });
    expect(etat.modeFormation.value).toBe(false);
  });
});

describe('navigation', () => {
  it.each([
    ['proprietaire', false, ['parametres', 'equipe', 'journal']],
    ['gestionnaire', false, ['journal']],
    ['lecteur', false, []],
    ['proprietaire', true, []],
  ])('%s (collaborator device %s) may open %j of the restricted screens', (role, collaborateur, permis) => {
    for (const ecran of ['parametres', 'equipe', 'journal'] as const) {
      etat.reinitialiserEtat();
      session(role);
      etat.modeCollaborateur.value = collaborateur;
      c.ouvrirEcran(ecran);
      expect(etat.ecranCourant.value).toBe(permis.includes(ecran) ? ecran : 'accueil');
      expect(etat.historique.value).toEqual(permis.includes(ecran) ? [{ ecran: 'accueil' }] : []);
    }
  });

  it('moves through modules and screens with a history, and the dashboard with reset empties it', () => {
    session('proprietaire');
    c.ouvrirModule('module1');
    c.ouvrirModule('module2');
    c.ouvrirModule('module2');
    c.ouvrirEcran('aide');
    expect(etat.historique.value).toEqual([{ ecran: 'accueil' }, { ecran: 'module', moduleId: 'module1' }, { ecran: 'module', moduleId: 'module2' }]);
    c.gererRetour();
    expect([etat.ecranCourant.value, etat.moduleCourant.value]).toEqual(['module', 'module2']);
    c.gererRetour();
    expect([etat.ecranCourant.value, etat.moduleCourant.value]).toEqual(['module', 'module1']);
    c.ouvrirEcran('apropos', true);
    expect(etat.historique.value).toEqual([]);
    c.gererRetour();
    expect(etat.ecranCourant.value).toBe('accueil');
    c.gererRetour();
    expect(etat.ecranCourant.value).toBe('accueil');
  });

  it('holds a navigation behind the dialog while a module form is dirty', () => {
    session('proprietaire');
    c.ouvrirModule('module1');
    etat.dirty.value = true;
    etat.vueEspace.value = 'formulaire';
    etat.tiroirPrincipalOuvert.value = true;
    c.ouvrirModule('module2');
    expect(etat.navigationEnAttente.value).not.toBeNull();
    expect([etat.ecranCourant.value, etat.moduleCourant.value, etat.tiroirPrincipalOuvert.value]).toEqual(['module', 'module1', false]);

    c.continuerSaisie();
    expect(etat.navigationEnAttente.value).toBeNull();
    expect([etat.moduleCourant.value, etat.dirty.value, etat.vueEspace.value]).toEqual(['module1', true, 'formulaire']);

    c.ouvrirEcran('aide');
    c.quitterSansEnregistrer();
    expect([etat.ecranCourant.value, etat.dirty.value, etat.vueEspace.value]).toEqual(['aide', false, 'liste']);
  });

  it('the back handler consumes one thing at a time, in order', () => {
    session('proprietaire');
    c.ouvrirModule('module3');
    const module: string[] = [];
    const ecouteur = (e: Event) => {
      module.push('offert');
      if (module.length === 1) e.preventDefault();
    };
    window.addEventListener(c.EVENEMENT_RETOUR_MODULE, ecouteur);
    const calendrier: string[] = [];
    window.addEventListener(c.EVENEMENT_RETOUR_CALENDRIER, () => calendrier.push('fermer'));
    try {
      const pop = document.createElement('div');
      pop.className = 'quorix-cal-popover';
      document.body.append(pop);
      etat.navigationEnAttente.value = () => undefined;
      etat.dialogueSauvegarde.value = { mode: 'export' };
      etat.conflits.value = [{ table: 'campagnes_comm', id: 'c1', local: {}, distant: {}, source: 'paquet' }];
      etat.tiroirPlusOuvert.value = true;

      c.gererRetour();
      expect(calendrier).toEqual(['fermer']);
      expect(etat.navigationEnAttente.value).not.toBeNull();
      pop.remove();

      const etapes: unknown[] = [];
      const instantane = () =>
        etapes.push([
          etat.navigationEnAttente.value !== null,
          etat.dialogueSauvegarde.value !== null,
          etat.conflits.value.length,
          etat.tiroirPlusOuvert.value,
          module.length,
          etat.ecranCourant.value,
        ]);
      for (let i = 0; i < 7; i++) {
        c.gererRetour();
        instantane();
      }
      expect(etapes).toEqual([
        [false, true, 1, true, 0, 'module'],
        [false, false, 1, true, 0, 'module'],
        [false, false, 0, true, 0, 'module'],
        [false, false, 0, false, 0, 'module'],
        // The workspace used this request itself.
        [false, false, 0, false, 1, 'module'],
        [false, false, 0, false, 2, 'accueil'],
        [false, false, 0, false, 3, 'accueil'],
      ]);
    } finally {
      window.removeEventListener(c.EVENEMENT_RETOUR_MODULE, ecouteur);
    }
  });

  it('a registered layer closes by its priority among the backup dialog and the conflicts', () => {
    session('proprietaire');
    let visionneuse = true;
    const retirer = enregistrerCoucheRetour({ nom: 'visionneuse-test', priorite: 15, ouverte: () => visionneuse, fermer: () => (visionneuse = false) });
    try {
      etat.dialogueSauvegarde.value = { mode: 'export' };
      etat.conflits.value = [{ table: 'campagnes_comm', id: 'c1', local: {}, distant: {}, source: 'paquet' }];
      const ordre: string[] = [];
      for (let i = 0; i < 3; i++) {
        const avant = [etat.dialogueSauvegarde.value !== null, visionneuse, etat.conflits.value.length > 0];
        c.gererRetour();
        const apres = [etat.dialogueSauvegarde.value !== null, visionneuse, etat.conflits.value.length > 0];
        ordre.push(['sauvegarde', 'visionneuse', 'conflits'][avant.findIndex((v, j) => v !== apres[j])]!);
      }
      expect(ordre).toEqual(['sauvegarde', 'visionneuse', 'conflits']);
    } finally {
      retirer();
    }
    visionneuse = true;
    expect(fermerPremiereCouche()).toBe(false);
  });

  it('opening a module always asks the workspace to reset, also the module already open', () => {
    session('proprietaire');
    const demandes: string[] = [];
    const arret = effect(() => void demandes.push(demandeEspace.value.type + demandeEspace.value.numero));
    demandes.length = 0;
    try {
      c.ouvrirModule('module2');
      etat.vueEspace.value = 'fiche';
      c.ouvrirModule('module2');
      expect(etat.vueEspace.value).toBe('liste');
      expect(etat.historique.value).toEqual([{ ecran: 'accueil' }]);
      c.revenirListeModule();
      c.ouvrirModule('module4', { formation: true });
      expect(etat.modeFormation.value).toBe(true);
      c.ouvrirModule('module4');
      expect(etat.modeFormation.value).toBe(true);
      c.ouvrirModule('module4', { formation: false });
      expect(etat.modeFormation.value).toBe(false);
      c.ouvrirEcran('aide');
      c.revenirListeModule();
      expect(demandes.map((d) => d.replace(/\d+$/, ''))).toEqual(['ouvrir', 'ouvrir', 'liste', 'ouvrir', 'ouvrir', 'ouvrir']);
      expect(new Set(demandes).size).toBe(demandes.length);
    } finally {
      arret();
    }
  });

  it('demanderRetour raises the window event the handler listens to', () => {
    const recus: string[] = [];
    const f = () => recus.push('retour');
    window.addEventListener(c.EVENEMENT_RETOUR, f);
    c.demanderRetour();
    window.removeEventListener(c.EVENEMENT_RETOUR, f);
    expect(recus).toEqual(['retour']);
  });
});
