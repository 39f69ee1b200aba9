// The bare application header (logo and title only) in front of the wizard, the sign-in and the
// join screens; the full frame's header (Entete.tsx) adds its buttons around the same identity.
// Apart from it, so the first screen carries none of the frame's code.
import logoEditeur from '../medias/logo-quorix.svg';
import { NOM_PRODUIT } from '../../base/produit';
import './cadre.css';

export function Identite() {
  return (
    <>
      <img class="quorix-logo-app" src="./favicon.svg" alt={`Logo ZOD ${NOM_PRODUIT}`} width={36} height={36} data-testid="logo-app-zod" />
      <span class="quorix-puce-editeur">
        <img src={logoEditeur} alt="Logo QUORIX" height={22} />
      </span>
      <h1 class="quorix-titre-app" data-testid="titre-app-header">
        {NOM_PRODUIT}
      </h1>
    </>
  );
}

export function EnteteNue() {
  return (
    <header class="quorix-entete">
      <div class="quorix-entete-gauche">
        <Identite />
      </div>
    </header>
  );
}
