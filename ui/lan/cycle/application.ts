// Applying a kept batch of pulled changes to the local database, entry by entry, as saves and
// deletes by the collaborators who made them. Each applied or dropped entry leaves the kept
// batch at once, so a failure resumes at the next cycle where it stopped.
import type { ConflitWifi } from '../../accounts/conflits/types';
import { fusionnerInvitations, modifierInvitations, normaliserInvitations } from '../../accounts/invitations';
import {
  ecrireFiche,
  estTableModule,
  lireEtEcrire,
  lireFiche as lireFicheStockee,
  lireTombstones,
  supprimerFiches,
  type Compte,
  type FicheModule,
} from '../../records/db';
import { ecrireLot } from './attente';
import { compteApresPremierAcces, lireChangement, estConflit, type LotEnAttente } from './regles';
import { opPubliee, retenirOpPubliee } from './snapshot';

export interface BilanApplication {
  /** Records were saved or deleted. */
  fichesModifiees: boolean;
  comptesModifies: boolean;
  invitationsModifiees: boolean;
  conflits: ConflitWifi[];
}

/** The record write operations, replaceable in tests. */
export interface Ecritures {
  ecrireFiche: typeof ecrireFiche;
  supprimerFiches: typeof supprimerFiches;
}

const ECRITURES: Ecritures = { ecrireFiche, supprimerFiches };

async function lireFiche(table: string, id: string): Promise<FicheModule | undefined> {
  if (!estTableModule(table)) throw new Error(`Table inconnue : ${table}`);
  return lireFicheStockee(table, id);
}

/** A delete already applied (the record is gone and marked by the same user) is not journalled twice. */
async function suppressionDejaFaite(table: string, id: string, utilisateur: string): Promise<boolean> {
  if (await lireFiche(table, id)) return false;
  return (await lireTombstones()).some((t) => t.table === table && t.id === id && t.deleted_by === utilisateur);
}

/** The pulled accounts: each local account takes what its first sign-in changed. */
async function appliquerComptes(distants: readonly Record<string, unknown>[]): Promise<boolean> {
  return lireEtEcrire(['comptes'], async (l) => {
    const maj: Compte[] = [];
    for (const distant of distants) {
      if (typeof distant.id !== 'string') continue;
      const local = await l.entree<Compte>('comptes', distant.id);
      const compte = local && compteApresPremierAcces(local, distant);
      if (compte) maj.push(compte);
    }
    return { entrees: maj.map((entree) => ({ store: 'comptes', entree })), resultat: maj.length > 0 };
  });
}

export async function appliquerLot(lot: LotEnAttente, ecritures: Ecritures = ECRITURES): Promise<BilanApplication> {
  const bilan: BilanApplication = { fichesModifiees: false, comptesModifies: false, invitationsModifiees: false, conflits: [] };
  let reste = lot;
  while (reste.mutations.length > 0) {
    const changement = lireChangement(reste.mutations[0]!);
    if (changement.type === 'upsert') {
      const local = await lireFiche(changement.table, changement.id);
      if (estConflit(local, changement.fiche, opPubliee(changement.table, changement.id))) {
        bilan.conflits.push({ table: changement.table, id: changement.id, local: local!, distant: changement.fiche, source: 'wifi' });
      } else {
        const ecrite = await ecritures.ecrireFiche(changement.table, changement.fiche, changement.utilisateur, false);
        retenirOpPubliee(changement.table, changement.id, ecrite.op_uuid);
        bilan.fichesModifiees = true;
      }
    } else if (changement.type === 'delete') {
      if (!(await suppressionDejaFaite(changement.table, changement.id, changement.utilisateur))) {
        await ecritures.supprimerFiches(changement.table, [changement.id], changement.utilisateur);
        retenirOpPubliee(changement.table, changement.id, null);
        bilan.fichesModifiees = true;
      }
    }
    // Applied, settled as a conflict, or unreadable: it leaves the batch either way.
    reste = { ...reste, mutations: reste.mutations.slice(1) };
    await ecrireLot(reste);
  }
  if (reste.comptes_maj) {
    bilan.comptesModifies = await appliquerComptes(reste.comptes_maj);
    reste = { ...reste, comptes_maj: null };
    await ecrireLot(reste);
  }
  if (reste.invitations_maj) {
    const distantes = normaliserInvitations(reste.invitations_maj);
    await modifierInvitations((locales) => fusionnerInvitations(locales, distantes));
    bilan.invitationsModifiees = true;
    reste = { ...reste, invitations_maj: null };
    await ecrireLot(reste);
  }
  return bilan;
}
