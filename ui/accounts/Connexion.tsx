// Sign-in screen: account, six-digit PIN with its dots and status, and the unlock check.
import { useState } from 'preact/hooks';
import { hacherSecret } from '../records/crypto';
import type { Compte } from '../records/db';
import { NOM_PRODUIT } from '../base/produit';
import { Icone } from '../base/icone';
import { SOUS_TITRE_VERROU_PAR_DEFAUT, comptesActifs, identifiantInitial, statutPin, verifierDeverrouillage } from './connexion';
import { LONGUEUR_PIN } from './pin';
import { ChampSixChiffres } from './ChampSixChiffres';
import './accounts.css';

export interface ProprietesConnexion {
  comptes: readonly Compte[];
  raisonVerrouillage: string;
  onConnecte: (compte: Compte) => void;
}

export function Connexion({ comptes, raisonVerrouillage, onConnecte }: ProprietesConnexion) {
  const actifs = comptesActifs(comptes);
  const [identifiant, setIdentifiant] = useState(() => identifiantInitial(comptes));
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [occupe, setOccupe] = useState(false);

  async function soumettre(e: Event) {
    e.preventDefault();
    if (occupe) return;
    setOccupe(true);
    try {
      const r = await verifierDeverrouillage(identifiant, pin, comptes, (s, sel) => hacherSecret(s, sel));
      if (r.ok) {
        setErreur('');
        onConnecte(r.compte);
      } else {
        setErreur(r.message);
        if (r.viderPin) setPin('');
      }
    } finally {
      setOccupe(false);
    }
  }

  const surIdentifiant = (e: Event) => {
    setIdentifiant((e.currentTarget as HTMLInputElement | HTMLSelectElement).value);
    setErreur('');
  };

  return (
    <form class="quorix-carte quorix-carte-compte quorix-connexion" data-testid="ecran-connexion" onSubmit={soumettre} noValidate aria-labelledby="quorix-connexion-titre">
      <div class="quorix-connexion-tete">
        <Icone nom="cadenas" taille={28} />
        <h2 id="quorix-connexion-titre">{NOM_PRODUIT}</h2>
      </div>
      <p class="quorix-sous-titre">{raisonVerrouillage || SOUS_TITRE_VERROU_PAR_DEFAUT}</p>

      <div class="quorix-champ">
        <label for="login-identifiant">Compte *</label>
        {actifs.length > 1 ? (
          <select id="login-identifiant" data-testid="login-identifiant" value={identifiant} onChange={surIdentifiant}>
            {actifs.map((c) => (
              <option key={c.id} value={c.identifiant}>{`${c.nom_complet} (${c.identifiant})`}</option>
            ))}
          </select>
        ) : (
          <input id="login-identifiant" type="text" autocomplete="username" data-testid="login-identifiant" value={identifiant} onInput={surIdentifiant} />
        )}
      </div>

      <div class="quorix-champ">
        <label for="login-pin">Code PIN (6 chiffres) *</label>
        <ChampSixChiffres
          id="login-pin"
          type="password"
          autocomplete="current-password"
          placeholder="••••••"
          data-testid="login-pin"
          aria-describedby="login-pin-statut"
          valeur={pin}
          onValeur={(chiffres) => {
            setPin(chiffres);
            setErreur('');
          }}
        />
        <div class="quorix-points-pin" aria-hidden="true">
          {Array.from({ length: LONGUEUR_PIN }, (_, i) => (
            <span key={i} class={i < pin.length ? 'quorix-point-pin quorix-rempli' : 'quorix-point-pin'} />
          ))}
        </div>
        <p id="login-pin-statut" class="quorix-statut-pin" aria-live="polite" data-testid="statut-pin">
          {occupe && <span class="quorix-rouet" aria-hidden="true" />}
          {statutPin(pin, occupe)}
        </p>
      </div>

      {erreur && (
        <p class="quorix-error" role="alert" data-testid="erreur-connexion">
          {erreur}
        </p>
      )}

      <button type="submit" class="quorix-bouton quorix-bouton-principal quorix-pleine-largeur" disabled={occupe} aria-busy={occupe} data-testid="bouton-deverrouiller">
        <Icone nom="cle" />
        {occupe ? 'Vérification...' : "Déverrouiller l'application"}
      </button>
    </form>
  );
}
