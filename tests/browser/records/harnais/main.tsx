// Exposes the real database, journal and credential modules to the browser tests and the
// benchmark, and mounts the journal screen on demand.
import { render } from 'preact';
import * as db from '../../../../ui/records/db';
import { EcranJournalAutonome } from '../../../../ui/records/journal';
import * as secrets from '../../../../ui/records/crypto';
// Tampering needs the raw store, which the database's public face does not offer.
import { executerTransaction } from '../../../../ui/records/db/connexion';
import { attendre } from '../../../../ui/records/db/requetes';

/** Changes stored journal fields directly, the way someone tampering with the database would. */
async function altererJournal(id: string, champs: Record<string, unknown>): Promise<void> {
  await executerTransaction(['journal'], 'readwrite', async (tx) => {
    const os = tx.objectStore('journal');
    const entree = await attendre(os.get(id));
    await attendre(os.put({ ...(entree as object), ...champs }));
  });
}

/** Runs `travail` while a 10 ms timer ticks on the page's thread; a blocked thread gives no ticks. */
async function avecTicks<T>(travail: () => Promise<T>): Promise<{ resultat: T; ticks: number; ms: number }> {
  let ticks = 0;
  const minuterie = setInterval(() => ticks++, 10);
  const debut = performance.now();
  try {
    const resultat = await travail();
    return { resultat, ticks, ms: performance.now() - debut };
  } finally {
    clearInterval(minuterie);
  }
}

let montage = 0;
function monterEcranJournal(): void {
  const racine = document.getElementById('root')!;
  render(<EcranJournalAutonome key={++montage} />, racine);
}

// The journal's storage is the database's; the tests call it under its own name.
const api = { db, journal: db, secrets, altererJournal, avecTicks, monterEcranJournal };
declare global {
  interface Window {
    quorixRecords: typeof api;
  }
}
window.quorixRecords = api;
document.body.dataset.pret = 'oui';
