// The collaborator client's own texts, shown exactly as written.

export const ERREUR_RESEAU_SNAPSHOT = 'Réseau Wi-Fi temporairement inaccessible.';
export const ERREUR_SNAPSHOT_REVOQUE = 'Session expirée ou révoquée par le Propriétaire.';
export const ERREUR_MUTATION_REVOQUEE = 'Session révoquée ou expirée.';
export const ERREUR_MUTATION_ROLE = 'Action refusée pour votre rôle.';
export const ERREUR_MUTATION_CONFLIT = 'Conflit de version.';
export const ERREUR_MUTATION_HORS_LIGNE = 'Hors ligne : opération mise en attente de synchronisation.';
export const ERREUR_MUTATION_TROP_VOLUMINEUSE = "Modification trop volumineuse pour l'appareil maître.";
export const ERREUR_MUTATION_A_REESSAYER = "L'appareil maître n'a pas pu enregistrer la modification pour l'instant.";

export const MESSAGE_SESSION_REVOQUEE_RAFRAICHISSEMENT = 'Votre session a été révoquée ou a expiré.';
export const MESSAGE_SESSION_REVOQUEE_ECRITURE = 'Session révoquée ou expirée par le Propriétaire.';
export const MESSAGE_SESSION_INACTIVE = 'Session Wi-Fi non active.';
export const MESSAGE_ECRITURE_HORS_LIGNE =
  'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';
export const MESSAGE_ECRITURE_CONFLIT = 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.';
export const MESSAGE_ECRITURE_REFUSEE = "Action refusée par l'appareil maître.";
/** A collaborator device whose LAN client is missing: the write is refused, never kept locally. */
export const MESSAGE_SANS_CLIENT_WIFI = "Enregistrement impossible : aucune liaison avec l'appareil maître.";

/** Queued changes that the main device refused for good during a flush, each named with its reason. */
export const messageOperationsRefusees = (details: readonly string[]): string =>
  `${details.length} opération(s) refusée(s) par l'appareil maître et retirée(s) de la file d'attente : ${details.join(' ; ')}`;

/** Which change was refused, and why: "Modification de la fiche 1a2b3c4d (Clients) : raison". */
export const detailRefus = (nature: 'creation' | 'modification' | 'suppression', fiche: string, module: string, raison: string): string =>
  `${nature === 'suppression' ? 'Suppression' : nature === 'creation' ? 'Création' : 'Modification'} de la fiche ${fiche.slice(0, 8)} (${module})${raison ? ' : ' + raison : ''}`;

/** A write the main device could not keep now: it waits on this device and goes again. */
export const MESSAGE_ECRITURE_A_REESSAYER =
  "L'appareil maître n'a pas pu enregistrer la modification pour l'instant : elle reste en attente sur cet appareil et sera renvoyée.";
/** The banner's notice while queued changes wait for the main device to take them. */
export const avisEnvoiDiffere = (raison: string): string =>
  `Modifications en attente : ${raison || "l'appareil maître ne peut pas les enregistrer pour l'instant"}. Nouvel essai automatique.`;

/** Settling a "wifi" conflict by keeping the local version while the main device is unreachable. */
export const MESSAGE_CONFLIT_HORS_LIGNE =
  "Appareil maître injoignable : le conflit reste ouvert, réessayez au retour du Wi-Fi.";
export const MESSAGE_CONFLIT_REFUSE = "Votre version n'a pas été acceptée par l'appareil maître.";
