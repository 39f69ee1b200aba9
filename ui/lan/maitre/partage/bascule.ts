// The sharing switch: starts the LAN server with a fresh snapshot, or stops it, with its journal
// entries and the team screen's messages.
import { ajouterJournal } from '../../../records/db';
import { compteCourant } from '../../../accounts/etat-session';
import { etatServeurWifi, etatServeurWifiInitial } from '../etat-serveur';
import { hotePresent, texteErreur } from '../../../base/hote';
import { arreterServeurWifi, demarrerServeurWifi } from '../hote/commandes';
import { construirePublicationComplete, publicationAcceptee } from '../cycle/snapshot';
import { cycleFinal } from '../cycle/cycle';

export const MESSAGES_PARTAGE = {
  sansHote:
    "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.",
  arrete: 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
  actif: (url: string) => `Partage Wi-Fi local actif sur ${url}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
  echec: (erreur: string) => `Impossible de basculer le serveur Wi-Fi local : ${erreur}`,
} as const;

const auteur = () => compteCourant.peek()?.identifiant || 'proprietaire';

/** `adresseBase`: the server's base address while sharing is on, else the page's own origin. */
export function adresseBase(): string {
  const etat = etatServeurWifi.peek();
  if (etat.actif && etat.url_base !== '') return etat.url_base;
  return typeof location === 'undefined' ? '' : location.origin;
}

/** `basculerPartage`: the message to show. */
export async function basculerPartage(): Promise<string> {
  if (!hotePresent()) return MESSAGES_PARTAGE.sansHote;
  try {
    if (etatServeurWifi.peek().actif) {
      const r = await arreterServeurWifi();
      if (!r.ok) return MESSAGES_PARTAGE.echec(r.erreur);
      etatServeurWifi.value = etatServeurWifiInitial();
      // What collaborators sent until the server stopped is taken in now (it is kept by the server
      // either way, and comes back at the next start should this fail).
      await cycleFinal();
      await ajouterJournal(auteur(), 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete');
      return MESSAGES_PARTAGE.arrete;
    }
    const snapshot = await construirePublicationComplete();
    const r = await demarrerServeurWifi(snapshot.texte);
    if (!r.ok) return MESSAGES_PARTAGE.echec(r.erreur);
    // The server names the tables it started with: the first cycle sends only what changed since.
    if (r.valeur.publication) publicationAcceptee(snapshot, r.valeur.publication);
    etatServeurWifi.value = r.valeur;
    await ajouterJournal(auteur(), 'DEMARRAGE_WIFI_LOCAL', r.valeur.url_base, 'actif');
    return MESSAGES_PARTAGE.actif(r.valeur.url_base);
  } catch (e) {
    return MESSAGES_PARTAGE.echec(texteErreur(e));
  }
}
