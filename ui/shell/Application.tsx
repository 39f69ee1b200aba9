// First screen of the interface: the program's identity, until the application frame is mounted here.
import { Icone } from './icone';
import { hotePresent } from './hote';
import { NOM_PRODUIT, VERSION_PRODUIT } from './produit';

export function Application() {
  return (
    <main class="quorix-accueil-provisoire" data-testid="application">
      <img src="./favicon.svg" alt="" width={64} height={64} />
      <h1 data-testid="titre-app-header">{NOM_PRODUIT}</h1>
      <p>
        <Icone nom="info" /> Version {VERSION_PRODUIT} —{' '}
        <span data-testid="mode-hote">{hotePresent() ? 'Poste principal' : 'Navigateur'}</span>
      </p>
    </main>
  );
}
