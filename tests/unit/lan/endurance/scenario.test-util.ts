// A team afternoon, compressed: the real LAN server (quorix-lan-dev), the main device's interface
// code over fake IndexedDB running its cycle, and collaborator phones running the real LAN client,
// all making random creates, edits and deletes of a small set of records while sharing is switched
// off and on, the server process is killed and restarted, pulls are delayed and publishes held.
// Every change a device was told was saved is recorded; at the end the invariant is checked.
// Shared by the soak test (a short run) and its benchmark (a long one).
import 'fake-indexeddb/auto';
import { resolve } from 'node:path';
import { conflitsEnAttente } from '../../../../ui/accounts/conflits/etat';
import { restaurerConflitsEnAttente } from '../../../../ui/accounts/conflits/file';
import { resoudreConflit } from '../../../../ui/accounts/conflits/resolution';
import type { ConflitSync, ConflitWifi } from '../../../../ui/accounts/conflits/types';
import { compteCourant } from '../../../../ui/accounts/etat-session';
import { stockageMemoire } from '../../../../ui/base/stockage-memoire.test-util';
import { creerApiWifi } from '../../../../ui/lan/collaborateur/api';
import { creerClientWifi, type ClientWifi, type EtatClientWifi } from '../../../../ui/lan/collaborateur/client';
import { cycleEnCours, cycleFinal, cycleSynchronisation, oublierCacheSnapshot, reprendreChangementsEnAttente } from '../../../../ui/lan/maitre/cycle';
import { etatServeurWifi } from '../../../../ui/lan/maitre/etat-serveur';
import { basculerPartage } from '../../../../ui/lan/maitre/partage/bascule';
import { etatClient } from '../../../../ui/lan/collaborateur/faux-serveur.test-util';
import { creerStockageCollaborateur } from '../../../../ui/lan/collaborateur/stockage';
import { CATALOGUE } from '../../../../ui/records/catalogue';
import { ecrireCompte, lireFiche, lireFiches, supprimerBase, type Compte, type FicheModule } from '../../../../ui/records/db';
import { ecrireEnregistrement } from '../../../../ui/records/formulaire/ecriture';
import { supprimerEnregistrements } from '../../../../ui/records/espace/suppression';
import { reinitialiserEtat } from '../../../../ui/shell/etat';
import { creerHoteSimule, type HoteSimule } from '../../../browser/support/hote-simule.test-util';
import { verifierInvariant, type ChangementDit, type ConflitVu, type Verdict } from './invariant.test-util';

const TABLE = 'clients_prestataires';
/** Salt-free stand-in for the credential hash: the server only compares what it is given. */
const hacher = async (secret: string, sel: string) => `h-${secret}-${sel}`;

export interface OptionsEndurance {
  graine: number;
  /** How long the random work goes on before everything settles. */
  dureeMs: number;
  collaborateurs?: number;
  /** Records the devices fight over at any time. */
  fiches?: number;
  programmeLan?: string;
  journal?: (ligne: string) => void;
}

export interface BilanEndurance extends Verdict {
  graine: number;
  operations: number;
  ditesEnregistrees: number;
  redemarrages: number;
  coupuresPartage: number;
  conflits: number;
  conflitsRegles: number;
  reportes: number;
}

/** Seeded generator (mulberry32): the same seed plays the same choices. */
function generateur(graine: number) {
  let a = graine >>> 0;
  const suivant = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    suivant,
    entier: (n: number) => Math.floor(suivant() * n),
    chance: (p: number) => suivant() < p,
  };
}

const pause = (ms: number) => new Promise((ok) => setTimeout(ok, ms));

interface Telephone {
  nom: string;
  compte: Compte;
  client: ClientWifi;
  etat: EtatClientWifi;
  conflits: ConflitWifi[];
  dernierUuid: string;
}

export async function lancerEndurance(o: OptionsEndurance): Promise<BilanEndurance> {
  const hasard = generateur(o.graine);
  const log = o.journal ?? (() => undefined);
  const dits: ChangementDit[] = [];
  const regles: ConflitVu[] = [];
  const bilan = { operations: 0, redemarrages: 0, coupuresPartage: 0, conflitsRegles: 0, reportes: 0 };
  let uuid = 0;
  const nouvelUuid = (prefixe: string) => `${prefixe}-${o.graine}-${++uuid}`;

  // Ids the devices work on: a few live at a time, a deleted one never comes back as a creation.
  const vivantes: string[] = [];
  let prochaineFiche = 0;
  const fichesVoulues = o.fiches ?? 6;
  const nouvelleId = () => `f${++prochaineFiche}`;

  await supprimerBase();
  reinitialiserEtat();
  oublierCacheSnapshot();
  const hote: HoteSimule = await creerHoteSimule({ programmeLan: resolve(o.programmeLan ?? process.env.QUORIX_LAN_DEV ?? 'build/quorix-lan-dev') });

  // The main device's bridge: pulls sometimes delayed, publishes sometimes held, as a busy host is.
  (globalThis as { window?: unknown }).window = {
    quorixHote: {
      invoke: async (c: string, a: Record<string, unknown>) => {
        if (c === 'tirer_mutations_wifi' && hasard.chance(0.2)) await pause(hasard.entier(150));
        if ((c === 'maj_snapshot_wifi' || c === 'appliquer_changements_wifi') && hasard.chance(0.2)) await pause(hasard.entier(300));
        return hote.commandeLan(c, a);
      },
    },
  };
  // While sharing is off (or the program is down) phones reach nothing, never another server.
  const port = () => (etatServeurWifi.peek().actif ? etatServeurWifi.peek().port : 1);

  const patron: Compte = { id: 'c-patron', identifiant: 'patron', nom_affiche: 'patron', nom_complet: 'Le Patron', role: 'proprietaire', sel_hex: 'aa', pin_hash_hex: await hacher('000000', 'aa'), actif: true, cree_le: '2026-01-01T00:00:00.000Z' };
  await ecrireCompte(patron);
  compteCourant.value = patron;
  const telephones: Telephone[] = [];
  for (let i = 0; i < (o.collaborateurs ?? 3); i++) {
    const nom = `collab${i + 1}`;
    const compte: Compte = { id: `c-${nom}`, identifiant: nom, nom_affiche: nom, nom_complet: nom, role: 'gestionnaire', sel_hex: 'bb', pin_hash_hex: await hacher('111111', 'bb'), actif: true, premier_acces: false, cree_le: '2026-01-01T00:00:00.000Z' };
    await ecrireCompte(compte);
    const etat = etatClient();
    const t: Telephone = { nom, compte, etat, conflits: [], dernierUuid: '', client: undefined as unknown as ClientWifi };
    const local = stockageMemoire();
    const session = stockageMemoire();
    t.client = creerClientWifi({
      etat,
      api: creerApiWifi((url, init) => fetch(`http://127.0.0.1:${port()}${String(url)}`, init), hacher),
      stockage: creerStockageCollaborateur(() => session, () => local),
      nomsTables: CATALOGUE.map((m) => m.table),
      adopterStructure: () => undefined,
      ajouterConflits: (c) => void t.conflits.push(...c),
      donneesModifiees: () => undefined,
      uuid: () => (t.dernierUuid = nouvelUuid(nom)),
    });
    telephones.push(t);
  }

  async function demarrerPartage(): Promise<void> {
    if (etatServeurWifi.peek().actif) return;
    const message = await basculerPartage();
    if (!etatServeurWifi.peek().actif) throw new Error(`Partage impossible : ${message}`);
  }

  async function connecter(t: Telephone): Promise<void> {
    if (t.etat.jeton.peek() || !etatServeurWifi.peek().actif) return;
    try {
      const r = await creerApiWifi((url, init) => fetch(`http://127.0.0.1:${port()}${String(url)}`, init), hacher).connecterCollaborateur({
        identifiant: t.nom,
        sel: 'bb',
        pin: '111111',
        motDePasse: '',
        codeInvite: '',
        nouveauPin: '',
        nouveauMotDePasse: '',
        libelleAppareil: 'Téléphone',
      });
      if (r.ok === true) await t.client.ouvrirSession(r);
    } catch {
      // The server is down: the next turn tries again.
    }
  }

  // ---- What each device does -------------------------------------------------------------

  async function ecritTelephone(t: Telephone): Promise<void> {
    await connecter(t);
    if (!t.etat.jeton.peek()) return;
    const affichees = (t.etat.tables.peek()[TABLE] ?? []) as FicheModule[];
    const contexte = { utilisateur: t.nom, modeFormation: false, onMutationExterne: (c: Parameters<ClientWifi['ecrireViaWifi']>[0]) => t.client.ecrireViaWifi(c) };
    const choisie = affichees.length > 0 && (vivantes.length >= fichesVoulues || hasard.chance(0.7)) ? affichees[hasard.entier(affichees.length)]! : null;
    if (!choisie) {
      const id = nouvelleId();
      const op = nouvelUuid(t.nom);
      const r = await ecrireEnregistrement(TABLE, { id, op_uuid: op, nom_complet: `${t.nom} crée ${id}` }, undefined, contexte);
      if (r.ok) {
        dits.push({ appareil: t.nom, type: 'upsert', id, op, bases: [] });
        vivantes.push(id);
      }
    } else if (hasard.chance(0.2)) {
      const r = await supprimerEnregistrements(TABLE, [choisie.id], contexte);
      if (r.ok) dits.push({ appareil: t.nom, type: 'delete', id: choisie.id, op: t.dernierUuid, bases: [choisie.op_uuid] });
    } else {
      const op = nouvelUuid(t.nom);
      const { op_uuid: _ancien, ...champs } = choisie;
      const r = await ecrireEnregistrement(TABLE, { ...champs, op_uuid: op, nom_complet: `${t.nom} modifie ${choisie.id} (${op})` }, choisie.version_enregistrement, contexte, choisie.cree_le);
      if (r.ok) dits.push({ appareil: t.nom, type: 'upsert', id: choisie.id, op, bases: [choisie.op_uuid] });
    }
  }

  async function regleTelephone(t: Telephone): Promise<void> {
    const c = t.conflits[0];
    if (!c || !t.etat.jeton.peek()) return;
    const choix = hasard.chance(0.5) ? 'local' : 'distant';
    const r = await t.client.resoudreConflit(c, choix);
    if (!r.ok) return;
    t.conflits.shift();
    regles.push(conflitVu(c));
    bilan.conflitsRegles++;
    if (choix === 'local') {
      const bases = [texteOp(c.local), texteOp(c.distant)];
      dits.push({ appareil: t.nom, type: c.suppression === 'local' ? 'delete' : 'upsert', id: c.id, op: t.dernierUuid, bases });
    }
  }

  /** The owner at the desk, through the workspace's own write paths (the form, the list's delete). */
  async function ecritPatron(): Promise<void> {
    const locales = (await lireFiches(TABLE)).filter((f) => f.est_formation !== true);
    const contexte = { utilisateur: 'patron', modeFormation: false };
    const choisie = locales.length > 0 && (vivantes.length >= fichesVoulues || hasard.chance(0.7)) ? locales[hasard.entier(locales.length)]! : null;
    if (!choisie) {
      const id = nouvelleId();
      const op = nouvelUuid('patron');
      const r = await ecrireEnregistrement(TABLE, { id, op_uuid: op, nom_complet: `patron crée ${id}` }, undefined, contexte);
      if (r.ok) {
        dits.push({ appareil: 'principal', type: 'upsert', id, op, bases: [] });
        vivantes.push(id);
      }
    } else if (hasard.chance(0.15)) {
      const r = await supprimerEnregistrements(TABLE, [choisie.id], { ...contexte, versionAffichee: () => choisie.version_enregistrement });
      if (r.ok) dits.push({ appareil: 'principal', type: 'delete', id: choisie.id, op: nouvelUuid('patron-suppr'), bases: [choisie.op_uuid] });
    } else {
      const op = nouvelUuid('patron');
      const { op_uuid: _ancien, version_enregistrement, cree_le: _c, modifie_le: _m, ...champs } = choisie;
      const r = await ecrireEnregistrement(TABLE, { ...champs, op_uuid: op, nom_complet: `patron modifie ${choisie.id}` }, version_enregistrement, contexte);
      if (r.ok) dits.push({ appareil: 'principal', type: 'upsert', id: choisie.id, op, bases: [choisie.op_uuid] });
    }
  }

  /**
   * The owner settles the first waiting conflict. What the settlement writes is a change of its
   * own, made on top of what was stored and of both sides: recorded so (cycles wait meanwhile, so
   * what was stored is known exactly).
   */
  async function reglePatron(): Promise<void> {
    const c = conflitsEnAttente.peek()[0];
    if (!c) return;
    pauseCycles = true;
    try {
      while (cycleEnCours()) await pause(5);
      const avant = await lireFiche(TABLE, c.id);
      const r = await resoudreConflit(c, hasard.chance(0.5) ? 'local' : 'distant');
      if (!r.ok) return;
      regles.push(conflitVu(c));
      bilan.conflitsRegles++;
      const apres = await lireFiche(TABLE, c.id);
      const bases = [avant?.op_uuid, texteOp(c.local), texteOp(c.distant)].filter((op): op is string => !!op);
      if (apres && apres.op_uuid !== avant?.op_uuid) dits.push({ appareil: 'principal', type: 'upsert', id: c.id, op: apres.op_uuid, bases });
      else if (!apres && avant) dits.push({ appareil: 'principal', type: 'delete', id: c.id, op: nouvelUuid('patron-reglement'), bases });
    } finally {
      pauseCycles = false;
    }
  }

  /** The program crashes and is started again: only the state file and the database survive. */
  async function crash(): Promise<void> {
    await hote.tuerOutilLan();
    bilan.redemarrages++;
    reinitialiserEtat();
    compteCourant.value = patron;
    oublierCacheSnapshot();
    await restaurerConflitsEnAttente();
    await reprendreChangementsEnAttente();
    await demarrerPartage();
  }

  async function couperPartage(): Promise<void> {
    await basculerPartage();
    bilan.coupuresPartage++;
    await pause(hasard.entier(400));
    await demarrerPartage();
  }

  // ---- The afternoon ---------------------------------------------------------------------

  await demarrerPartage();
  for (const t of telephones) await connecter(t);
  const fin = Date.now() + o.dureeMs;
  let enPanne = false;
  let pauseCycles = false;
  const acteurs = [
    // The main device's timer.
    (async () => {
      while (Date.now() < fin) {
        if (!enPanne && !pauseCycles) await cycleSynchronisation();
        await pause(50 + hasard.entier(150));
      }
    })(),
    ...telephones.map(async (t) => {
      while (Date.now() < fin) {
        bilan.operations++;
        try {
          if (hasard.chance(0.55)) await ecritTelephone(t);
          else if (hasard.chance(0.1)) await regleTelephone(t);
          else await t.client.synchroniser();
        } catch (e) {
          log(`${t.nom} : ${e instanceof Error ? e.message : String(e)}`);
        }
        await pause(hasard.entier(60));
      }
    }),
    // The owner at the desk, and what goes wrong around the program.
    (async () => {
      while (Date.now() < fin) {
        bilan.operations++;
        const tirage = hasard.suivant();
        if (tirage < 0.35) await ecritPatron();
        else if (tirage < 0.42) await reglePatron();
        else if (tirage < 0.44) {
          enPanne = true;
          await crash();
          enPanne = false;
        } else if (tirage < 0.46) await couperPartage();
        await pause(20 + hasard.entier(120));
      }
    })(),
  ];
  await Promise.all(acteurs);

  // ---- Everything settles ----------------------------------------------------------------

  await demarrerPartage();
  for (let tour = 0; tour < 30; tour++) {
    for (const t of telephones) {
      await connecter(t);
      await t.client.synchroniser();
    }
    await cycleFinal();
    const enFile = telephones.reduce((n, t) => n + t.etat.file.peek().length, 0);
    const serveur = JSON.parse(String(await hote.commandeLan('tirer_mutations_wifi'))) as { mutations: unknown[] };
    if (enFile === 0 && serveur.mutations.length === 0) break;
  }
  const nonLivrees = telephones.reduce((n, t) => n + t.etat.file.peek().length, 0);

  const fiches = new Map<string, string>();
  for (const f of await lireFiches(TABLE)) fiches.set(String(f.id), String(f.op_uuid));
  await restaurerConflitsEnAttente();
  const enAttente = [...conflitsEnAttente.peek(), ...telephones.flatMap((t) => t.conflits)].map(conflitVu);
  const verdict = verifierInvariant(dits, { fiches, enAttente, regles });
  for (const p of verdict.perdus) {
    log(`perdu : ${JSON.stringify(p)} ; fiche principale : ${JSON.stringify(await lireFiche(TABLE, p.id))}`);
    log(`  histoire : ${dits.filter((d) => d.id === p.id).map((d) => `${d.appareil} ${d.type} ${d.op} sur ${d.bases.join(',')}`).join(' | ')}`);
    log(`  conflits : ${[...enAttente, ...regles].filter((c) => c.id === p.id).map((c) => c.ops.join('/') + (c.suppression ? ' (suppression)' : '')).join(' | ')}`);
  }
  if (nonLivrees > 0) log(`${nonLivrees} modification(s) encore en file sur les téléphones`);

  await basculerPartage();
  await hote.fermer();
  delete (globalThis as { window?: unknown }).window;
  return {
    ...verdict,
    graine: o.graine,
    operations: bilan.operations,
    ditesEnregistrees: dits.length,
    redemarrages: bilan.redemarrages,
    coupuresPartage: bilan.coupuresPartage,
    conflits: enAttente.length + regles.length,
    conflitsRegles: bilan.conflitsRegles,
    reportes: nonLivrees,
  };
}

const texteOp = (f: Record<string, unknown>) => (typeof f.op_uuid === 'string' ? f.op_uuid : '');

function conflitVu(c: ConflitSync): ConflitVu {
  return { id: c.id, ops: [texteOp(c.local), texteOp(c.distant)].filter((op) => op !== ''), suppression: c.suppression !== undefined };
}
