// "Créer un collaborateur & générer son invitation (15 min)".
import { ListeDeroulante } from '../../base/ListeDeroulante';
import { useState } from 'preact/hooks';
import { ChampSixChiffres } from '../ChampSixChiffres';
import { ROLES_COLLABORATEUR, roleCollaborateur, type FormulaireCollaborateur as Formulaire } from './regles';

interface Proprietes {
  valeurs: Formulaire;
  onChange: (valeurs: Formulaire) => void;
  onCreer: () => Promise<void>;
}

export function FormulaireCollaborateur({ valeurs, onChange, onCreer }: Proprietes) {
  const [enCours, setEnCours] = useState(false);
  const champ = (cle: keyof Formulaire) => (e: Event) => onChange({ ...valeurs, [cle]: (e.currentTarget as HTMLInputElement).value });

  async function soumettre(e: Event) {
    e.preventDefault();
    if (enCours) return;
    setEnCours(true);
    try {
      await onCreer();
    } finally {
      setEnCours(false);
    }
  }

  return (
    <form class="quorix-carte quorix-equipe-bloc" onSubmit={soumettre} noValidate aria-labelledby="quorix-collab-titre">
      <h3 id="quorix-collab-titre">Créer un collaborateur & générer son invitation (15 min)</h3>
      <div class="quorix-equipe-grille">
        <div class="quorix-champ">
          <label for="c-nom">Nom complet *</label>
          <input id="c-nom" type="text" data-testid="collab-nom" value={valeurs.nom} onInput={champ('nom')} autoComplete="off" />
        </div>
        <div class="quorix-champ">
          <label for="c-id">Identifiant *</label>
          <input id="c-id" type="text" data-testid="collab-id" value={valeurs.identifiant} onInput={champ('identifiant')} autoComplete="off" />
        </div>
        <div class="quorix-champ">
          <label for="c-mdp">Mot de passe *</label>
          <input
            id="c-mdp"
            type="password"
            data-testid="collab-mdp"
            placeholder="6 caractères min."
            value={valeurs.motDePasse}
            onInput={champ('motDePasse')}
            autocomplete="new-password"
          />
        </div>
        <div class="quorix-champ">
          <label for="c-pin">PIN (6 chiffres) *</label>
          <ChampSixChiffres
            id="c-pin"
            type="password"
            data-testid="collab-pin"
            valeur={valeurs.pin}
            onValeur={(pin) => onChange({ ...valeurs, pin })}
            autocomplete="new-password"
          />
        </div>
        <div class="quorix-champ quorix-equipe-role">
          <label for="c-role">Rôle</label>
          <ListeDeroulante
            id="c-role"
            data-testid="collab-role"
            valeur={valeurs.role}
            options={ROLES_COLLABORATEUR.map((r) => ({ valeur: r.role, libelle: r.libelle }))}
            onChange={(e) => onChange({ ...valeurs, role: roleCollaborateur(e.currentTarget.value) })}
          />
        </div>
        <div class="quorix-champ">
          <label for="c-tel">N° WhatsApp</label>
          <input id="c-tel" type="tel" value={valeurs.telephone} onInput={champ('telephone')} />
        </div>
        <div class="quorix-champ">
          <label for="c-wifi">Nom Wi-Fi</label>
          <input id="c-wifi" type="text" value={valeurs.nomWifi} onInput={champ('nomWifi')} />
        </div>
      </div>
      <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="btn-creer-collab" disabled={enCours}>
        {enCours && <span class="quorix-rouet" aria-hidden="true" />}
        Créer collaborateur & invitation 15 min
      </button>
    </form>
  );
}
