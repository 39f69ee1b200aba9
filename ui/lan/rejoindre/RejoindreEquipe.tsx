// The collaborator join screen: an invitation code or a direct sign-in against the main device,
// with the mandatory personalisation of the first access. Only credential hashes leave the device.
import { useState } from 'preact/hooks';
import { creerApiWifi, type ApiWifi } from '../api';
import { libelleAppareil } from '../appareil';
import { NOM_PRODUIT } from '../../base/produit';
import { Icone } from '../../base/icone';
import { filtrerPin } from '../../accounts/pin';
import { ChampSixChiffres } from '../../accounts/ChampSixChiffres';
import {
  ERREUR_COMPTE_INTROUVABLE,
  ERREUR_CONNEXION_REFUSEE,
  ERREUR_RESEAU_CONNEXION,
  ERREUR_RESEAU_REJOINDRE,
  INFO_PREMIER_ACCES_DEJA_FAIT,
  INFO_PREMIER_ACCES_DETECTE,
  TEXTE_CODE,
  lireInvitation,
  personnalisationManquante,
  sessionOuverte,
  verifierCode,
  verifierIdentifiantEtPin,
  verifierSecrets,
  type SaisieConnexion,
} from './rejoindre';
import '../../accounts/accounts.css';
import { texte } from '../../base/lecteurs';

export interface ProprietesRejoindreEquipe {
  structureNom: string;
  inviteParam: string;
  messageInitial: string;
  onConnecteWifi: (reponse: Record<string, unknown>) => void;
  /** The LAN calls (tests give their own). */
  api?: ApiWifi;
}

type Onglet = 'invitation' | 'connexion';

const ONGLETS: ReadonlyArray<{ onglet: Onglet; id: string; testId: string; libelle: string }> = [
  { onglet: 'invitation', id: 'onglet-invite', testId: 'onglet-rejoindre-invite', libelle: "Code d'invitation (15 min)" },
  { onglet: 'connexion', id: 'onglet-directe', testId: 'onglet-connexion-directe', libelle: 'Connexion directe' },
];

interface ChampProps {
  id: string;
  libelle: string;
  valeur: string;
  testId: string;
  type?: 'text' | 'password';
  pin?: boolean;
  lectureSeule?: boolean;
  autocomplete?: string;
  placeholder?: string;
  onValeur: (v: string) => void;
}

function Champ(p: ChampProps) {
  return (
    <div class="quorix-champ">
      <label for={p.id}>{p.libelle}</label>
      <input
        id={p.id}
        type={(p.type ?? 'text') as 'text'}
        data-testid={p.testId}
        value={p.valeur}
        readOnly={p.lectureSeule}
        autocomplete={p.autocomplete ?? 'off'}
        placeholder={p.placeholder}
        inputMode={p.pin ? 'numeric' : undefined}
        maxLength={p.pin ? 6 : undefined}
        onInput={(e) => {
          const champ = e.currentTarget;
          if (p.pin) champ.value = filtrerPin(champ.value);
          p.onValeur(champ.value);
        }}
      />
    </div>
  );
}

export function RejoindreEquipe(p: ProprietesRejoindreEquipe) {
  const [api] = useState(() => p.api ?? creerApiWifi());
  const [onglet, setOnglet] = useState<Onglet>('invitation');
  const [code, setCode] = useState(() => filtrerPin(p.inviteParam));
  const [identifiant, setIdentifiant] = useState('');
  const [nom, setNom] = useState('');
  const [sel, setSel] = useState('');
  const [aMotDePasse, setAMotDePasse] = useState(true);
  const [premierAcces, setPremierAcces] = useState(false);
  const [codeValide, setCodeValide] = useState('');
  const [motDePasse, setMotDePasse] = useState('');
  const [pin, setPin] = useState('');
  const [nouveauMotDePasse, setNouveauMotDePasse] = useState('');
  const [confirmationMotDePasse, setConfirmationMotDePasse] = useState('');
  const [nouveauPin, setNouveauPin] = useState('');
  const [confirmationPin, setConfirmationPin] = useState('');
  const [info, setInfo] = useState('');
  const [erreur, setErreur] = useState(p.messageInitial);
  const [occupe, setOccupe] = useState(false);

  const titre = onglet === 'invitation' ? "Rejoindre l'équipe" : 'Connexion collaborateur';

  function ouvrirInvitation() {
    setOnglet('invitation');
    setErreur('');
  }

  function ouvrirConnexion() {
    setOnglet('connexion');
    setSel('');
    setCodeValide('');
    setPremierAcces(false);
    setAMotDePasse(true);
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
      setIdentifiant(invitation.identifiant);
      setNom(invitation.nom);
      setSel(invitation.sel);
      setAMotDePasse(invitation.aMotDePasse);
      setPremierAcces(invitation.premierAcces);
      setCodeValide(code.trim());
      setInfo(invitation.info);
      setOnglet('connexion');
    } catch {
      setErreur(ERREUR_RESEAU_REJOINDRE);
    } finally {
      setOccupe(false);
    }
  }

  async function seConnecter(e: Event) {
    e.preventDefault();
    if (occupe) return;
    setErreur('');
    const saisie: SaisieConnexion = {
      identifiant,
      motDePasse,
      pin,
      nouveauMotDePasse,
      confirmationMotDePasse,
      nouveauPin,
      confirmationPin,
      aMotDePasse,
      premierAcces,
    };
    const refus = verifierIdentifiantEtPin(saisie);
    if (refus) {
      setErreur(refus);
      return;
    }
    setOccupe(true);
    try {
      let selConnu = sel;
      if (!selConnu) {
        const r = await api.lireSelCollaborateur(identifiant);
        if (r.ok !== true || !texte(r.sel_hex)) {
          setErreur(texte(r.erreur) || ERREUR_COMPTE_INTROUVABLE);
          return;
        }
        selConnu = texte(r.sel_hex);
        saisie.aMotDePasse = r.a_mot_de_passe === true;
        saisie.premierAcces = r.premier_acces === true;
        setSel(selConnu);
        setAMotDePasse(saisie.aMotDePasse);
        setPremierAcces(saisie.premierAcces);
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
        reponse = await api.connecterCollaborateur({
          identifiant: identifiant.trim().toLowerCase(),
          sel: selConnu,
          pin,
          motDePasse: saisie.aMotDePasse ? motDePasse : '',
          codeInvite: codeValide,
          nouveauPin: saisie.premierAcces ? nouveauPin : '',
          nouveauMotDePasse: saisie.premierAcces ? nouveauMotDePasse : '',
          libelleAppareil: libelleAppareil(),
        });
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

  /** After a failed first-access sign-in: is the first access already over on the main device? */
  async function premierAccesDejaFait(): Promise<boolean> {
    try {
      const r = await api.lireSelCollaborateur(identifiant);
      if (r.ok !== true || !texte(r.sel_hex) || r.premier_acces === true) return false;
      setSel(texte(r.sel_hex));
      setAMotDePasse(r.a_mot_de_passe === true);
      setPremierAcces(false);
      setMotDePasse('');
      setPin('');
      setInfo('');
      setErreur(INFO_PREMIER_ACCES_DEJA_FAIT);
      return true;
    } catch {
      return false;
    }
  }

  const boutonConnexion = occupe
    ? 'Authentification sécurisée...'
    : premierAcces
      ? "Enregistrer mes accès et ouvrir l'application"
      : "Se connecter à l'équipe";

  return (
    <section class="quorix-carte quorix-carte-compte quorix-rejoindre" data-testid="ecran-rejoindre-equipe" aria-labelledby="quorix-rejoindre-titre">
      <div class="quorix-connexion-tete">
        <Icone nom="equipe" taille={28} />
        <h2 id="quorix-rejoindre-titre">{titre}</h2>
      </div>
      <p class="quorix-sous-titre">{`${NOM_PRODUIT} · ${p.structureNom || 'Réseau Wi-Fi local de l\'équipe'}`}</p>

      <div class="quorix-onglets-rejoindre" role="tablist" aria-label="Mode de connexion">
        {ONGLETS.map((o) => (
          <button
            key={o.onglet}
            type="button"
            role="tab"
            id={o.id}
            aria-selected={onglet === o.onglet}
            aria-controls="panneau-rejoindre"
            class={onglet === o.onglet ? 'quorix-onglet quorix-actif' : 'quorix-onglet'}
            data-testid={o.testId}
            onClick={o.onglet === 'invitation' ? ouvrirInvitation : ouvrirConnexion}
          >
            {o.libelle}
          </button>
        ))}
      </div>

      <div id="panneau-rejoindre" role="tabpanel" aria-labelledby={onglet === 'invitation' ? 'onglet-invite' : 'onglet-directe'}>
        {onglet === 'invitation' ? (
          <form data-testid="form-rejoindre-code" onSubmit={validerCode} noValidate>
            <p>{TEXTE_CODE}</p>
            <div class="quorix-champ">
              <label for="wifi-input-code">Code d'invitation à 6 chiffres *</label>
              <ChampSixChiffres
                id="wifi-input-code"
                placeholder="000000"
                autocomplete="one-time-code"
                data-testid="wifi-input-code"
                valeur={code}
                onValeur={setCode}
              />
            </div>
            <button type="submit" class="quorix-bouton quorix-bouton-principal quorix-pleine-largeur" disabled={occupe} aria-busy={occupe} data-testid="btn-verifier-invitation-wifi">
              {occupe ? 'Vérification en cours...' : "Valider le code d'invitation"}
            </button>
          </form>
        ) : (
          <form data-testid="form-connexion-collaborateur" onSubmit={seConnecter} noValidate>
            {nom && <p class="quorix-collaborateur-nom">{`Collaborateur : ${nom}`}</p>}
            <Champ
              id="wifi-login-identifiant"
              libelle="Identifiant collaborateur *"
              testId="wifi-login-identifiant"
              valeur={identifiant}
              lectureSeule={codeValide !== ''}
              autocomplete="username"
              onValeur={(v) => {
                setIdentifiant(v);
                setSel('');
              }}
            />
            {aMotDePasse && (
              <Champ
                id="wifi-login-mdp"
                type="password"
                libelle={premierAcces ? 'Mot de passe initial (remis par le Propriétaire) *' : 'Mot de passe personnel *'}
                testId="wifi-login-mdp"
                valeur={motDePasse}
                autocomplete="current-password"
                onValeur={setMotDePasse}
              />
            )}
            <Champ
              id="wifi-login-pin"
              type="password"
              pin
              libelle={premierAcces ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *'}
              testId="wifi-login-pin"
              valeur={pin}
              onValeur={setPin}
            />
            {premierAcces && (
              <fieldset class="quorix-bloc-premier-acces" data-testid="bloc-personnalisation-premier-acces">
                <legend>Premier accès — Personnalisation obligatoire</legend>
                <Champ id="wifi-new-mdp" type="password" libelle="Nouveau mot de passe personnel (6+ car.) *" testId="wifi-new-mdp" valeur={nouveauMotDePasse} autocomplete="new-password" onValeur={setNouveauMotDePasse} />
                <Champ id="wifi-new-mdp-confirm" type="password" libelle="Confirmer le nouveau mot de passe *" testId="wifi-new-mdp-confirm" valeur={confirmationMotDePasse} autocomplete="new-password" onValeur={setConfirmationMotDePasse} />
                <Champ id="wifi-new-pin" type="password" pin libelle="Nouveau PIN (6 chiffres) *" testId="wifi-new-pin" valeur={nouveauPin} onValeur={setNouveauPin} />
                <Champ id="wifi-new-pin-confirm" type="password" pin libelle="Confirmer le nouveau PIN *" testId="wifi-new-pin-confirm" valeur={confirmationPin} onValeur={setConfirmationPin} />
              </fieldset>
            )}
            <button type="submit" class="quorix-bouton quorix-bouton-principal quorix-pleine-largeur" disabled={occupe} aria-busy={occupe} data-testid="btn-connexion-collaborateur-wifi">
              {occupe && <span class="quorix-rouet" aria-hidden="true" />}
              {boutonConnexion}
            </button>
          </form>
        )}
      </div>

      {info && (
        <p class="quorix-info" role="status" data-testid="info-rejoindre">
          {info}
        </p>
      )}
      {erreur && (
        <p class="quorix-error" role="alert" data-testid="erreur-rejoindre">
          {erreur}
        </p>
      )}
    </section>
  );
}
