// The sidebar (tablet and desktop): short labels on tablets, full ones from 1024 px.
import { CATALOGUE } from '../../records/catalogue';
import { ouvrirModule } from '../controleur';
import { ecranCourant, moduleCourant } from '../etat';
import { ElementMenu, ElementsEcrans } from './ElementMenu';

export function BarreLaterale() {
  return (
    <aside class="quorix-barre-laterale" aria-label="Navigation principale">
      <ElementsEcrans menu="laterale" ecrans={['accueil']} />
      {CATALOGUE.map((m) => (
        <ElementMenu
          key={m.id}
          icone={m.icone}
          testid={`nav-${m.id}`}
          titre={m.nom}
          actif={ecranCourant.value === 'module' && moduleCourant.value === m.id}
          onClick={() => ouvrirModule(m.id)}
        >
          <span class="quorix-libelle-long">{m.nom}</span>
          <span class="quorix-libelle-court">{m.nomCourt}</span>
        </ElementMenu>
      ))}
      <ElementsEcrans menu="laterale" sauf={['accueil']} />
    </aside>
  );
}
