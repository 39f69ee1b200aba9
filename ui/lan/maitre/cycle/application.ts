// Applying the pulled changes kept on this device to the local database, as saves and deletes by
// the collaborators who made them. Changes go in slices, each slice in one transaction that reads
// what waits, decides every change against the record stored here, and writes the records, their
// tombstones and journal entries, the conflicts it found and what waits without the slice: a
// change is never both gone from what waits and missing from the records or the conflicts.
import type { ConflitWifi } from '../../../accounts/conflits/types';
import { CLE_CONFLITS, fusionnerConflits, normaliserConflits } from '../../../accounts/conflits/liste';
import { ecritureInvitations, fusionnerInvitations, lireInvitationsDans, normaliserInvitations, retenirInvitations } from '../../../accounts/invitations';
import {
  TABLES_MODULES,
  cleTombstone,
  estampillerFiche,
  lireEtEcrire,
  type Compte,
  type DemandeJournal,
  type EcritureFiche,
  type FicheModule,
  type LectureLot,
  type LotEcritures,
  type PlanLot,
  type StoreEntrees,
  type TableModule,
  type Tombstone,
} from '../../../records/db';
import { idCible } from '../../../records/formulaire/changement';
import { CLE_EN_ATTENTE, changementApplicable, compteApresPremierAcces, decider, ficheACollaborateur, normaliserAttente, retenirPrises, type ChangementsEnAttente } from './regles';

/** Changes decided and written per transaction: bounds what one slice rewrites of what waits. */
export const TAILLE_TRANCHE = 50;

export interface BilanApplication {
  comptesModifies: boolean;
  invitationsModifiees: boolean;
  /** Conflicts found (already stored with the waiting ones). */
  conflits: ConflitWifi[];
}

async function lireAttenteDans(l: LectureLot): Promise<ChangementsEnAttente> {
  return normaliserAttente((await l.entree<{ valeur: unknown }>('meta', CLE_EN_ATTENTE))?.valeur);
}

const entreeAttente = (attente: ChangementsEnAttente) => ({ store: 'meta' as const, entree: { cle: CLE_EN_ATTENTE, valeur: attente } });

interface ResultatTranche {
  conflits: ConflitWifi[];
  reste: number;
}

/** The next slice of what waits, decided and written in one transaction. */
function appliquerTranche(): Promise<ResultatTranche> {
  return lireEtEcrire([...TABLES_MODULES], async (l): Promise<PlanLot<ResultatTranche>> => {
    const attente = await lireAttenteDans(l);
    const tranche = attente.mutations.slice(0, TAILLE_TRANCHE);
    const maintenant = new Date().toISOString();
    // What this slice has done to each record so far (null: deleted), so a later change of the same
    // record in the slice sees it.
    const courantes = new Map<string, { table: TableModule; id: string; fiche: FicheModule | null }>();
    const tombstones: Tombstone[] = [];
    const marquees = new Set((await l.tombstones()).map(cleTombstone));
    const journal: DemandeJournal[] = [];
    const conflits: ConflitWifi[] = [];
    for (const m of tranche) {
      const changement = changementApplicable(m);
      if (!changement) continue;
      const { table } = changement;
      const id = idCible(changement);
      const cle = cleTombstone({ table, id });
      const connue = courantes.get(cle);
      const local = connue ? (connue.fiche ?? undefined) : await l.fiche(table, id);
      const decision = decider(changement, local, connue ? connue.fiche === null : marquees.has(cle));
      if (decision.action === 'conflit') conflits.push(decision.conflit);
      if (decision.action !== 'appliquer') continue;
      if (changement.type === 'upsert') {
        const fiche = estampillerFiche(local, { ...ficheACollaborateur(changement.record ?? {}, local), id, op_uuid: changement.op_uuid }, maintenant, false);
        courantes.set(cle, { table, id, fiche });
        marquees.delete(cle);
        journal.push({ utilisateur: changement.utilisateur, action: local ? 'MODIFICATION' : 'CREATION', cible: `${table}:${id}`, details: `version=${fiche.version_enregistrement}` });
      } else {
        courantes.set(cle, { table, id, fiche: null });
        marquees.add(cle);
        tombstones.push({ table, id, deleted_at: maintenant, deleted_by: changement.utilisateur });
        journal.push({ utilisateur: changement.utilisateur, action: 'SUPPRESSION_GROUPEE', cible: table, details: 'nb=1' });
      }
    }
    const reste: ChangementsEnAttente = {
      ...attente,
      mutations: attente.mutations.slice(tranche.length),
      prises: retenirPrises(attente.prises, tranche.map((m) => (typeof m.op_uuid === 'string' ? m.op_uuid : ''))),
    };
    const entrees: { store: StoreEntrees; entree: object }[] = [entreeAttente(reste)];
    if (conflits.length > 0) {
      const stockes = normaliserConflits((await l.entree<{ valeur: unknown }>('meta', CLE_CONFLITS))?.valeur);
      entrees.push({ store: 'meta', entree: { cle: CLE_CONFLITS, valeur: fusionnerConflits(stockes, conflits) } });
    }
    const ecrire: EcritureFiche[] = [];
    const supprimer: { table: TableModule; id: string }[] = [];
    for (const { table, id, fiche } of courantes.values()) {
      if (fiche) ecrire.push({ table, fiche });
      else supprimer.push({ table, id });
    }
    return { supprimer, ecrire, tombstones, journal, entrees, resultat: { conflits, reste: reste.mutations.length } };
  });
}

/** The pulled accounts: each local account takes what its first sign-in changed. */
function appliquerComptes(): Promise<boolean> {
  return lireEtEcrire(['comptes'], async (l) => {
    const attente = await lireAttenteDans(l);
    const maj: Compte[] = [];
    for (const distant of attente.comptes_maj ?? []) {
      if (typeof distant.id !== 'string') continue;
      const local = await l.entree<Compte>('comptes', distant.id);
      const compte = local && compteApresPremierAcces(local, distant);
      if (compte) maj.push(compte);
    }
    const entrees: LotEcritures['entrees'] = [...maj.map((entree) => ({ store: 'comptes' as const, entree })), entreeAttente({ ...attente, comptes_maj: null })];
    return { entrees, resultat: maj.length > 0 };
  });
}

/** The pulled invitation list merged by code into the local one. */
async function appliquerInvitations(): Promise<void> {
  const liste = await lireEtEcrire(['meta'], async (l) => {
    const attente = await lireAttenteDans(l);
    const distantes = normaliserInvitations(attente.invitations_maj ?? []);
    const nouvelle = fusionnerInvitations(await lireInvitationsDans(l), distantes);
    return { entrees: [ecritureInvitations(nouvelle), entreeAttente({ ...attente, invitations_maj: null })], resultat: nouvelle };
  });
  retenirInvitations(liste);
}

/** Applies what waits until nothing does; an error stops it where it is (the next cycle resumes). */
export async function appliquerAttente(attente: ChangementsEnAttente): Promise<BilanApplication> {
  const bilan: BilanApplication = { comptesModifies: false, invitationsModifiees: false, conflits: [] };
  let reste = attente.mutations.length;
  while (reste > 0) {
    const r = await appliquerTranche();
    bilan.conflits.push(...r.conflits);
    reste = r.reste;
  }
  if (attente.comptes_maj) bilan.comptesModifies = await appliquerComptes();
  if (attente.invitations_maj) {
    await appliquerInvitations();
    bilan.invitationsModifiees = true;
  }
  return bilan;
}
