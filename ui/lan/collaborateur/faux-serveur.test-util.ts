// A scripted stand-in for the LAN server behind the collaborator client's API, for unit tests:
// it keeps tables, applies accepted mutations, and can be taken offline or made to refuse.
import { signal } from '@preact/signals';
import type { ApiWifi } from './api';
import { appliquerMutation, type Tables } from './file';
import type { Changement } from '../../records/formulaire/changement';
import type { ConflitWifi } from '../../accounts/conflits/types';
import { creerClientWifi, type DependancesClientWifi, type EtatClientWifi, type Minuterie } from './client';
import { creerStockageCollaborateur } from './stockage';
import { interpreterEnvoi, interpreterSnapshot, type SnapshotBrut } from './reponses';
import { stockageMemoire } from '../../base/stockage-memoire.test-util';

export const COMPTES = {
  awa: { id: 'c-awa', identifiant: 'awa', nom_complet: 'Awa Mbemba', role: 'gestionnaire', actif: true },
  jean: { id: 'c-jean', identifiant: 'jean', nom_complet: 'Jean Okemba', role: 'operateur', actif: true },
} as const;

export class FauxServeur {
  tables: Tables = { clients: [], campagnes: [] };
  compte: Record<string, unknown> = { ...COMPTES.awa };
  enLigne = true;
  /** 401 on every call. */
  revoque = false;
  /** Forced answers by operation id (one use each). */
  reponses = new Map<string, { statut: number; corps: Record<string, unknown> }>();
  /** Every mutation the server received, with its force flag. */
  recues: Array<{ mutation: Changement; force: boolean }> = [];
  appliquees = new Set<string>();
  lectures = 0;
  /** Runs inside a mutation call, before it answers (to act "while a flush waits"). */
  pendantEnvoi: ((m: Changement) => void) | null = null;
  /** Holds snapshot answers until released (to interleave a refresh with other work). */
  retenirSnapshot: Promise<void> | null = null;
  revision = 1;
  /** Tags its answers and answers "unchanged" to a matching tag (off: an older server). */
  etiquettes = false;
  inchanges = 0;
  /** The tag each snapshot request carried. */
  etiquettesRecues: Array<string | undefined> = [];

  api(): ApiWifi {
    const moi = this;
    // Answers go through the client's own reading of statuses and bodies, as over the network.
    const repondre = (statut: number, corps: Record<string, unknown>) => interpreterEnvoi({ statut, corps });
    return {
      rejoindreEquipe: async () => ({}),
      lireSelCollaborateur: async () => ({}),
      connecterCollaborateur: async () => ({}),
      async lireSnapshotBrut(_jeton, etiquette): Promise<SnapshotBrut> {
        moi.lectures++;
        moi.etiquettesRecues.push(etiquette);
        const etat = { enLigne: moi.enLigne, revoque: moi.revoque, texte: moi.texteSnapshot(), etiquette: moi.etiquette() };
        if (moi.retenirSnapshot) await moi.retenirSnapshot;
        if (!etat.enLigne) return { etat: 'reseau' };
        if (etat.revoque) return { etat: 'texte', statut: 401, texte: JSON.stringify({ ok: false, erreur: 'Session révoquée par le Propriétaire.' }), etiquette: '' };
        if (moi.etiquettes && etiquette === etat.etiquette) {
          moi.inchanges++;
          return { etat: 'inchange' };
        }
        return { etat: 'texte', statut: 200, texte: etat.texte, etiquette: moi.etiquettes ? etat.etiquette : '' };
      },
      async lireSnapshot(jeton) {
        return interpreterSnapshot(await this.lireSnapshotBrut(jeton));
      },
      async envoyerMutation(_jeton, mutation, force = false) {
        moi.pendantEnvoi?.(mutation);
        if (!moi.enLigne) return interpreterEnvoi({ etat: 'reseau' });
        moi.recues.push({ mutation, force });
        if (moi.revoque) return repondre(401, { ok: false, erreur: 'Session révoquée par le Propriétaire.' });
        const forcee = moi.reponses.get(mutation.op_uuid);
        if (forcee) {
          moi.reponses.delete(mutation.op_uuid);
          return repondre(forcee.statut, forcee.corps);
        }
        if (moi.appliquees.has(mutation.op_uuid)) return repondre(200, { ok: true, idempotent: true });
        moi.appliquees.add(mutation.op_uuid);
        moi.revision++;
        const record = mutation.record ? { ...mutation.record, op_uuid: mutation.op_uuid, version_enregistrement: moi.revision } : undefined;
        moi.tables[mutation.table] = appliquerMutation(moi.tables[mutation.table] ?? [], record ? { ...mutation, record } : mutation);
        return repondre(200, record ? { ok: true, record, revision: moi.revision } : { ok: true, revision: moi.revision });
      },
      deconnecter: async () => undefined,
    };
  }

  /** The tag of the content (everything but the revision), as the LAN server computes one. */
  etiquette(): string {
    return JSON.stringify([this.compte, this.tables]);
  }

  texteSnapshot(): string {
    return JSON.stringify({ ok: true, revision: this.revision, structure: { nomOrganisme: 'Studio Test' }, compte: this.compte, tables: this.tables, tombstones: [] });
  }
}

/** A fake clock for the client's timers: `avancer` runs what falls due. */
export class FausseMinuterie implements Minuterie {
  maintenant = 0;
  private prochain = 1;
  private taches = new Map<number, { quand: number; fn: () => void; periode?: number }>();
  setTimeout(fn: () => void, ms: number) {
    const id = this.prochain++;
    this.taches.set(id, { quand: this.maintenant + ms, fn });
    return id;
  }
  clearTimeout(id: unknown) {
    this.taches.delete(id as number);
  }
  setInterval(fn: () => void, ms: number) {
    const id = this.prochain++;
    this.taches.set(id, { quand: this.maintenant + ms, fn, periode: ms });
    return id;
  }
  clearInterval(id: unknown) {
    this.taches.delete(id as number);
  }
  async avancer(ms: number) {
    const fin = this.maintenant + ms;
    for (;;) {
      const dues = [...this.taches.entries()].filter(([, t]) => t.quand <= fin).sort((a, b) => a[1].quand - b[1].quand);
      if (dues.length === 0) break;
      const [id, t] = dues[0]!;
      this.maintenant = t.quand;
      if (t.periode) t.quand += t.periode;
      else this.taches.delete(id);
      t.fn();
      await attendreCalme();
    }
    this.maintenant = fin;
  }
}

/** Lets pending promise continuations run. */
export async function attendreCalme(): Promise<void> {
  for (let i = 0; i < 20; i++) await Promise.resolve();
  await new Promise((r) => setTimeout(r, 0));
}

export function etatClient(): EtatClientWifi {
  return {
    jeton: signal(''),
    compte: signal(null),
    connexion: signal(true),
    tables: signal({}),
    file: signal([]),
    autresEnAttente: signal(0),
    messageRejoindre: signal(''),
    avis: signal(''),
  };
}

export function monterClient(serveur: FauxServeur, local = stockageMemoire(), session = stockageMemoire(), options: Partial<DependancesClientWifi> = {}) {
  const etat = etatClient();
  const minuterie = new FausseMinuterie();
  let uuid = 0;
  let recomptes = 0;
  let structures = 0;
  const conflits = signal<ConflitWifi[]>([]);
  const stockage = creerStockageCollaborateur(
    () => session,
    () => local,
  );
  const client = creerClientWifi({
    etat,
    api: serveur.api(),
    stockage,
    nomsTables: ['clients', 'campagnes'],
    adopterStructure: () => void structures++,
    ajouterConflits: (c) => void (conflits.value = [...conflits.value, ...c]),
    donneesModifiees: () => void recomptes++,
    minuterie,
    uuid: () => `op-${++uuid}`,
    ...options,
  });
  return { client, etat: { ...etat, conflits }, minuterie, stockage, local, session, recomptes: () => recomptes, structures: () => structures };
}
