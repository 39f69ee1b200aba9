// The join screen's account step: identifier, password and PIN, and on a first access the new
// personal password and PIN the collaborator must choose.
import { filtrerPin } from '../../../accounts/pin';
import { libelleBoutonConnexion, type Secrets } from './rejoindre';
import type { CompteVise } from './useRejoindreEquipe';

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

export interface ProprietesEtapeCompte {
  compte: CompteVise;
  secrets: Secrets;
  occupe: boolean;
  onIdentifiant: (v: string) => void;
  onSecret: (cle: keyof Secrets, v: string) => void;
  onConnecter: (e: Event) => void;
}

export function EtapeCompte(p: ProprietesEtapeCompte) {
  const { compte, secrets, occupe } = p;
  const { premierAcces } = compte;
  return (
    <form data-testid="form-connexion-collaborateur" onSubmit={p.onConnecter} noValidate>
      {compte.nom && <p class="quorix-collaborateur-nom">{`Collaborateur : ${compte.nom}`}</p>}
      <Champ
        id="wifi-login-identifiant"
        libelle="Identifiant collaborateur *"
        testId="wifi-login-identifiant"
        valeur={compte.identifiant}
        lectureSeule={compte.codeValide !== ''}
        autocomplete="username"
        onValeur={p.onIdentifiant}
      />
      {compte.aMotDePasse && (
        <Champ
          id="wifi-login-mdp"
          type="password"
          libelle={premierAcces ? 'Mot de passe initial (remis par le Propriétaire) *' : 'Mot de passe personnel *'}
          testId="wifi-login-mdp"
          valeur={secrets.motDePasse}
          autocomplete="current-password"
          onValeur={(v) => p.onSecret('motDePasse', v)}
        />
      )}
      <Champ
        id="wifi-login-pin"
        type="password"
        pin
        libelle={premierAcces ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *'}
        testId="wifi-login-pin"
        valeur={secrets.pin}
        onValeur={(v) => p.onSecret('pin', v)}
      />
      {premierAcces && (
        <fieldset class="quorix-bloc-premier-acces" data-testid="bloc-personnalisation-premier-acces">
          <legend>Premier accès — Personnalisation obligatoire</legend>
          <Champ id="wifi-new-mdp" type="password" libelle="Nouveau mot de passe personnel (6+ car.) *" testId="wifi-new-mdp" valeur={secrets.nouveauMotDePasse} autocomplete="new-password" onValeur={(v) => p.onSecret('nouveauMotDePasse', v)} />
          <Champ id="wifi-new-mdp-confirm" type="password" libelle="Confirmer le nouveau mot de passe *" testId="wifi-new-mdp-confirm" valeur={secrets.confirmationMotDePasse} autocomplete="new-password" onValeur={(v) => p.onSecret('confirmationMotDePasse', v)} />
          <Champ id="wifi-new-pin" type="password" pin libelle="Nouveau PIN (6 chiffres) *" testId="wifi-new-pin" valeur={secrets.nouveauPin} onValeur={(v) => p.onSecret('nouveauPin', v)} />
          <Champ id="wifi-new-pin-confirm" type="password" pin libelle="Confirmer le nouveau PIN *" testId="wifi-new-pin-confirm" valeur={secrets.confirmationPin} onValeur={(v) => p.onSecret('confirmationPin', v)} />
        </fieldset>
      )}
      <button type="submit" class="quorix-bouton quorix-bouton-principal quorix-pleine-largeur" disabled={occupe} aria-busy={occupe} data-testid="btn-connexion-collaborateur-wifi">
        {occupe && <span class="quorix-rouet" aria-hidden="true" />}
        {libelleBoutonConnexion(occupe, premierAcces)}
      </button>
    </form>
  );
}
