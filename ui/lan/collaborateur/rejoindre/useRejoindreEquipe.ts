// The join screen's state and its two network flows: the invitation code checked by the main
// device, then the sign-in (with the mandatory personalisation of a first access). The rules live
// in rejoindre.ts; the view only renders what this holds and calls what it gives.
import { useState } from 'preact/hooks';
import { filtrerPin } from '../../../accounts/pin';
import { texte } from '../../../base/lecteurs';
import { creerApiWifi, type ApiWifi } from '../api';
import { libelleAppareil } from '../appareil';
import {
  ERREUR_CONNEXION_REFUSEE,
  ERREUR_RESEAU_CONNEXION,
  ERREUR_RESEAU_REJOINDRE,
  INFO_PREMIER_ACCES_DEJA_FAIT,
  INFO_PREMIER_ACCES_DETECTE,
  lireInvitation,
  lireSel,
  parametresConnexion,
  personnalisationManquante,
  premierAccesTermine,
  sessionOuverte,
  verifierCode,
  verifierIdentifiantEtPin,
  verifierSecrets,
  type SaisieConnexion,
  type Secrets,
} from './rejoindre';

export type Onglet = 'invitation' | 'connexion';

/** What the screen knows of the account it signs in to. */
export interface CompteVise {
  identifiant: string;
  /** The account's full name, once an invitation named it. */
  nom: string;
  /** '' until the invitation or the salt lookup gave it; the lookup runs again when it is empty. */
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  /** The invitation code the main device accepted ('' for a direct sign-in). */
  codeValide: string;
}

export interface OptionsRejoindreEquipe {
  inviteParam: string;
  messageInitial: string;
  onConnecteWifi: (reponse: Record<string, unknown>) => void;
  api?: ApiWifi;
}

const SECRETS_VIDES: Secrets = { motDePasse: '', pin: '', nouveauMotDePasse: '', confirmationMotDePasse: '', nouveauPin: '', confirmationPin: '' };
const COMPTE_INCONNU: CompteVise = { identifiant: '', nom: '', sel: '', aMotDePasse: true, premierAcces: false, codeValide: '' };

export function useRejoindreEquipe(p: OptionsRejoindreEquipe) {
  const [api] = useState(() => p.api ?? creerApiWifi());
  const [onglet, setOnglet] = useState<Onglet>('invitation');
  const [code, setCode] = useState(() => filtrerPin(p.inviteParam));
  const [compte, setCompte] = useState<CompteVise>(COMPTE_INCONNU);
  const [secrets, setSecrets] = useState<Secrets>(SECRETS_VIDES);
  const [info, setInfo] = useState('');
  const [erreur, setErreur] = useState(p.messageInitial);
  const [occupe, setOccupe] = useState(false);

  const changerCompte = (modif: Partial<CompteVise>) => setCompte((c) => ({ ...c, ...modif }));

  function ouvrirInvitation() {
    setOnglet('invitation');
    setErreur('');
  }

  function ouvrirConnexion() {
    setOnglet('connexion');
    changerCompte({ sel: '', codeValide: '', premierAcces: false, aMotDePasse: true });
    setErreur('');
  }

  async function validerCode(e: Event) {
    e.preventDefault();
    if (occupe) return;
    setErreur('');
    setInfo('');
    const refus = verifierCode(code);
    if (refus) {
      setErreur(refus);
      return;
    }
    setOccupe(true);
    try {
      const invitation = lireInvitation(await api.rejoindreEquipe(code.trim(), libelleAppareil()));
      if ('erreur' in invitation) {
        setErreur(invitation.erreur);
        return;
      }
      const { info: texteInfo, ...vise } = invitation;
      changerCompte({ ...vise, codeValide: code.trim() });
      setInfo(texteInfo);
      setOnglet('connexion');
    } catch {
      setErreur(ERREUR_RESEAU_REJOINDRE);
    } finally {
      setOccupe(false);
    }
  }

  /** After a failed first-access sign-in: is the first access already over on the main device? */
  async function premierAccesDejaFait(): Promise<boolean> {
    try {
      const termine = premierAccesTermine(await api.lireSelCollaborateur(compte.identifiant));
      if (!termine) return false;
      changerCompte(termine);
      setSecrets((s) => ({ ...s, motDePasse: '', pin: '' }));
      setInfo('');
      setErreur(INFO_PREMIER_ACCES_DEJA_FAIT);
      return true;
    } catch {
      return false;
    }
  }

  async function seConnecter(e: Event) {
    e.preventDefault();
    if (occupe) return;
    setErreur('');
    const saisie: SaisieConnexion = { ...secrets, identifiant: compte.identifiant, aMotDePasse: compte.aMotDePasse, premierAcces: compte.premierAcces };
    const refus = verifierIdentifiantEtPin(saisie);
    if (refus) {
      setErreur(refus);
      return;
    }
    setOccupe(true);
    try {
      let sel = compte.sel;
      if (!sel) {
        const connu = lireSel(await api.lireSelCollaborateur(compte.identifiant));
        if ('erreur' in connu) {
          setErreur(connu.erreur);
          return;
        }
        sel = connu.sel;
        saisie.aMotDePasse = connu.aMotDePasse;
        saisie.premierAcces = connu.premierAcces;
        changerCompte(connu);
        if (personnalisationManquante(saisie)) {
          setErreur(INFO_PREMIER_ACCES_DETECTE);
          return;
        }
      }
      const refusSecrets = verifierSecrets(saisie);
      if (refusSecrets) {
        setErreur(refusSecrets);
        return;
      }
      let reponse: Record<string, unknown>;
      try {
        reponse = await api.connecterCollaborateur(parametresConnexion(saisie, sel, compte.codeValide, libelleAppareil()));
      } catch {
        // The answer may have been lost after the main device took the new credentials.
        if (!(saisie.premierAcces && (await premierAccesDejaFait()))) setErreur(ERREUR_RESEAU_CONNEXION);
        return;
      }
      if (!sessionOuverte(reponse)) {
        if (!(saisie.premierAcces && (await premierAccesDejaFait()))) setErreur(texte(reponse.erreur) || ERREUR_CONNEXION_REFUSEE);
        return;
      }
      p.onConnecteWifi(reponse);
    } catch {
      setErreur(ERREUR_RESEAU_CONNEXION);
    } finally {
      setOccupe(false);
    }
  }

  return {
    onglet,
    code,
    compte,
    secrets,
    info,
    erreur,
    occupe,
    ouvrirInvitation,
    ouvrirConnexion,
    validerCode,
    seConnecter,
    changerCode: setCode,
    /** A new identifier is another account: its salt is looked up again. */
    changerIdentifiant: (identifiant: string) => changerCompte({ identifiant, sel: '' }),
    changerSecret: (cle: keyof Secrets, valeur: string) => setSecrets((s) => ({ ...s, [cle]: valeur })),
  };
}
