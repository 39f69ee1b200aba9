// The sidebar (tablet and desktop): short labels on tablets, full ones from 1024 px.
import { CATALOGUE } from '../../records/catalogue';
import { ecranPermis, ouvrirEcran, ouvrirModule } from '../controleur';
import { ecranCourant, moduleCourant } from '../etat';
import type { IdEcran } from '../registre';
import { ElementMenu } from './ElementMenu';

const actif = (ecran: IdEcran) => ecranCourant.value === ecran;

export function BarreLaterale() {
  return (
    <aside class="quorix-barre-laterale" aria-label="Navigation principale">
      <ElementMenu icone="accueil" testid="nav-accueil" actif={actif('accueil')} onClick={() => ouvrirEcran('accueil', true)}>
        Accueil
      </ElementMenu>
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
      {ecranPermis('equipe') && (
        <ElementMenu icone="equipe" testid="nav-equipe" actif={actif('equipe')} onClick={() => ouvrirEcran('equipe')}>
          Équipe
        </ElementMenu>
      )}
      {ecranPermis('journal') && (
        <ElementMenu icone="journal" testid="nav-journal" actif={actif('journal')} onClick={() => ouvrirEcran('journal')}>
          Audit
        </ElementMenu>
      )}
      <ElementMenu icone="formation" testid="nav-formation" actif={actif('formation')} onClick={() => ouvrirEcran('formation')}>
        Formation
      </ElementMenu>
      <ElementMenu icone="aide" testid="nav-aide" actif={actif('aide')} onClick={() => ouvrirEcran('aide')}>
        Aide
      </ElementMenu>
      <ElementMenu icone="info" testid="nav-apropos" actif={actif('apropos')} onClick={() => ouvrirEcran('apropos')}>
        À propos
      </ElementMenu>
    </aside>
  );
}
