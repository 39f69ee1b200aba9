// The full frame around the current screen: banners, header, sidebar, contextual bar, bottom bar,
// drawers and the global layers.
import { barreLateraleRepliee } from '../etat';
import { Bannieres } from './Bannieres';
import { BarreContextuelle, BarreInferieure } from './Barres';
import { BarreLaterale } from './BarreLaterale';
import { EcranCourant } from './carte-ecrans';
import { CouchesGlobales } from './couches';
import { Entete } from './Entete';
import { TiroirPlus, TiroirPrincipal } from './Tiroirs';
import './cadre.css';

export function Cadre() {
  return (
    <div class={barreLateraleRepliee.value ? 'quorix-app quorix-laterale-repliee' : 'quorix-app'}>
      <Bannieres />
      <Entete />
      <div class="quorix-corps">
        <BarreLaterale />
        <main class="quorix-principal">
          <BarreContextuelle />
          <div class="quorix-contenu">
            <EcranCourant />
          </div>
        </main>
      </div>
      <BarreInferieure />
      <TiroirPrincipal />
      <TiroirPlus />
      <CouchesGlobales />
    </div>
  );
}
