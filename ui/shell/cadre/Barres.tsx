// The contextual bar (phones, secondary screens) and the bottom bar (phones).
import { CATALOGUE } from '../../records/catalogue';
import { Icone } from '../../base/icone';
import { basculerTiroirPlus, demanderRetour, ouvrirEcran, ouvrirModule } from '../controleur';
import { vueEspace } from '../../records/espace/vue';
import { ecranCourant, moduleCourant, tiroirPlusOuvert } from '../etat';
import { REGISTRE_ECRANS } from '../registre';

export function BarreContextuelle() {
  const entree = REGISTRE_ECRANS[ecranCourant.value];
  if (!entree.afficherBarreContextuelle) return null;
  return (
    <div class="quorix-barre-contextuelle quorix-non-imprime" data-testid="barre-contextuelle-ecran">
      <button type="button" class="quorix-bouton-discret" data-testid="btn-retour-contextuel" onClick={demanderRetour}>
        <Icone nom="chevron-gauche" />
        <span>Retour</span>
      </button>
      <p class="quorix-barre-contextuelle-titre">{entree.titreDefaut}</p>
      {entree.afficherBoutonAccueil ? (
        <button type="button" class="quorix-bouton-discret" data-testid="btn-accueil-contextuel" onClick={() => ouvrirEcran('accueil', true)}>
          <Icone nom="accueil" />
          <span>Accueil</span>
        </button>
      ) : (
        <span class="quorix-barre-contextuelle-vide" />
      )}
    </div>
  );
}

export function BarreInferieure() {
  if (!REGISTRE_ECRANS[ecranCourant.value].afficherBarreInferieure || vueEspace.value !== 'liste') return null;
  return (
    <nav class="quorix-barre-bas" aria-label="Navigation mobile" data-testid="barre-navigation-bas">
      {CATALOGUE.slice(0, 3).map((m) => {
        const actif = ecranCourant.value === 'module' && moduleCourant.value === m.id;
        return (
          <button
            key={m.id}
            type="button"
            class={actif ? 'quorix-barre-bas-element quorix-actif' : 'quorix-barre-bas-element'}
            aria-current={actif ? 'page' : undefined}
            data-testid={`bas-${m.id}`}
            onClick={() => ouvrirModule(m.id)}
          >
            <Icone nom={m.icone} />
            <span>{m.nomCourt}</span>
          </button>
        );
      })}
      <button
        type="button"
        class={tiroirPlusOuvert.value ? 'quorix-barre-bas-element quorix-actif' : 'quorix-barre-bas-element'}
        aria-expanded={tiroirPlusOuvert.value}
        data-testid="btn-nav-plus"
        onClick={basculerTiroirPlus}
      >
        <Icone nom="bouton-plus" />
        <span>Plus</span>
      </button>
    </nav>
  );
}
