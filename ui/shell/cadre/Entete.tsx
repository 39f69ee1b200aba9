// The application header of the full frame, with its buttons (the bare one is EnteteNue.tsx).
import { Icone } from '../../base/icone';
import {
  basculerTiroirPrincipal,
  demanderRetour,
  ecranPermis,
  ouvrirEcran,
} from '../controleur';
import { verrouillerSession } from '../sessions';
import { compteCourant, modeCollaborateur } from '../../accounts/etat-session';
import { barreLateraleRepliee, ecranCourant, theme, tiroirPrincipalOuvert } from '../etat';
import { basculerTheme } from '../apparence';
import { Identite } from './EnteteNue';
import './cadre.css';

export function Entete() {
  const collaborateur = modeCollaborateur.value;
  const identifiant = compteCourant.value?.identifiant ?? '';
  const repliee = barreLateraleRepliee.value;
  return (
    <header class="quorix-entete">
      <div class="quorix-entete-gauche">
        {ecranCourant.value !== 'accueil' && (
          <button type="button" class="quorix-bouton-icone quorix-retour-entete" aria-label="Retour" data-testid="btn-retour-header" onClick={demanderRetour}>
            <Icone nom="chevron-gauche" />
          </button>
        )}
        <button
          type="button"
          class="quorix-bouton quorix-bouton-entete quorix-bouton-menu"
          aria-label="Menu principal"
          aria-expanded={tiroirPrincipalOuvert.value}
          data-testid="bouton-menu-mobile"
          onClick={basculerTiroirPrincipal}
        >
          <Icone nom="menu" />
          <span class="quorix-bouton-menu-texte">Modules</span>
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-entete quorix-bouton-replier"
          aria-pressed={repliee}
          onClick={() => (barreLateraleRepliee.value = !repliee)}
        >
          <Icone nom="menu" />
          <span>{repliee ? 'Afficher menu' : 'Masquer menu'}</span>
        </button>
        <Identite />
      </div>
      <div class="quorix-entete-droite">
        <button type="button" class="quorix-bouton-icone quorix-cache-telephone" aria-label="Changer de thème" data-testid="bouton-theme" onClick={basculerTheme}>
          <Icone nom={theme.value === 'sombre' ? 'mode-clair' : 'mode-sombre'} />
        </button>
        {ecranPermis('parametres') && (
          <button
            type="button"
            class="quorix-bouton-icone quorix-cache-telephone"
            aria-label="Paramètres"
            data-testid="bouton-parametres"
            onClick={() => ouvrirEcran('parametres')}
          >
            <Icone nom="parametres" />
          </button>
        )}
        <button
          type="button"
          class="quorix-bouton-icone"
          aria-label={collaborateur ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session'}
          title={collaborateur ? `Déconnexion (${identifiant})` : `Verrouiller (${identifiant})`}
          data-testid="bouton-verrouiller"
          onClick={verrouillerSession}
        >
          <Icone nom={collaborateur ? 'deconnexion' : 'cadenas'} />
        </button>
      </div>
    </header>
  );
}
