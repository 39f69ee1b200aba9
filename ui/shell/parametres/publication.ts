// Publishing the organisation identity to collaborator devices while LAN sharing is on. The
// main-device synchronisation cycle registers its publish function here when it is installed;
// without one (sharing not built into this interface), saving publishes nothing.
import { etatServeurWifi } from '../etat';

type Publier = () => Promise<unknown>;
let publier: Publier | null = null;

/** Called once by the synchronisation cycle with its "publish a fresh snapshot" operation. */
export function enregistrerPublicationIdentite(fonction: Publier | null): void {
  publier = fonction;
}

/** Runs the publish cycle when the LAN server is active; a failure is left to the next cycle. */
export async function publierSiPartageActif(): Promise<void> {
  if (!etatServeurWifi.value.actif || !publier) return;
  try {
    await publier();
  } catch {
    // The 2 s cycle publishes the stored identity again at its next turn.
  }
}
