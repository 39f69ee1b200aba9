// The refresh of a collaborator device: the main device's snapshot read and laid out, one request
// at a time, skipped when the answer brings nothing new; and the single refresh a burst of
// accepted writes leads to once it is over.
import type { ApiWifi } from './api';
import type { CacheSnapshot } from './cache-snapshot';
import type { Minuterie } from './horloge';
import { decisionSnapshot } from './reponses';
import type { EtatClientWifi, SessionLocale } from './session-locale';
import { MESSAGE_SESSION_REVOQUEE_RAFRAICHISSEMENT } from './textes';

/** Accepted changes in a burst (a CSV import) lead to one refresh this long after the last one. */
export const DELAI_RAFRAICHISSEMENT_APRES_ECRITURE_MS = 300;

export interface DependancesRafraichissement {
  etat: Pick<EtatClientWifi, 'jeton' | 'connexion'>;
  api: ApiWifi;
  cache: CacheSnapshot;
  session: SessionLocale;
  horloge: Minuterie;
  /** Ends the session on this device (the server revoked it). */
  terminer(message: string): void;
}

export interface Rafraichissement {
  /** One refresh at a time; a request during one runs once more after it. */
  rafraichir(): Promise<void>;
  /** A refresh is running. */
  enCours(): boolean;
  /** Asks for one refresh after a burst of writes (each call moves it back). */
  apresEcriture(): void;
  /** Drops the refresh `apresEcriture` asked for. */
  annulerDiffere(): void;
}

export function creerRafraichissement(d: DependancesRafraichissement): Rafraichissement {
  const { etat, api, cache, session, horloge } = d;
  let enCours: Promise<void> | null = null;
  let encore = false;
  let differe: unknown;

  async function une(): Promise<void> {
    const jeton = etat.jeton.peek();
    if (!jeton) return;
    const depart = cache.marque();
    const brut = await api.lireSnapshotBrut(jeton, cache.etiquette() || undefined);
    if (etat.jeton.peek() !== jeton) return;
    if (cache.inchange(brut)) {
      etat.connexion.value = true;
      return;
    }
    const decision = decisionSnapshot(brut);
    if (decision.issue === 'revoquee') {
      d.terminer(decision.erreur || MESSAGE_SESSION_REVOQUEE_RAFRAICHISSEMENT);
      return;
    }
    if (decision.issue === 'hors-ligne') {
      etat.connexion.value = false;
      return;
    }
    if (cache.depasse(depart)) {
      // A change was made here while the snapshot travelled: its tables may predate it. The
      // change asked for its own refresh; take only the connection, account and identity.
      session.adopterSnapshot({ ...decision.reponse, tables: undefined });
      return;
    }
    session.adopterSnapshot(decision.reponse);
    cache.retenir(brut);
  }

  function rafraichir(): Promise<void> {
    if (enCours) {
      encore = true;
      return enCours;
    }
    enCours = (async () => {
      try {
        do {
          encore = false;
          await une();
        } while (encore);
      } finally {
        enCours = null;
      }
    })();
    return enCours;
  }

  return {
    rafraichir,
    enCours: () => enCours !== null,
    apresEcriture() {
      horloge.clearTimeout(differe);
      differe = horloge.setTimeout(() => void rafraichir(), DELAI_RAFRAICHISSEMENT_APRES_ECRITURE_MS);
    },
    annulerDiffere: () => horloge.clearTimeout(differe),
  };
}
