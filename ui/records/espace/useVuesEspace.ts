// The workspace's view state: which view shows (list, form or sheet), the record on the sheet,
// the phone row menu and tools drawer, and the list's scroll position across view changes.
import { useRef, useState } from 'preact/hooks';
import { texteValeur, type Fiche } from './liste';
import { useDefilementListe, type ParametresDefilement } from './useDefilementListe';
import type { VueEspace } from './vue';

function enHaut() {
  window.scrollTo({ top: 0, behavior: 'instant' });
}

export function useVuesEspace(p: Omit<ParametresDefilement, 'listeAffichee'>) {
  const [vue, setVue] = useState<VueEspace>('liste');
  const [ficheOuverte, setFicheOuverte] = useState<Fiche | null>(null);
  const [menuLigne, setMenuLigne] = useState<Fiche | null>(null);
  const [tiroir, setTiroir] = useState(false);
  // The latest render's state, for handlers called from events and async continuations.
  const actuel = useRef({ vue, ficheOuverte, chargement: p.chargement });
  actuel.current = { vue, ficheOuverte, chargement: p.chargement };
  const defilement = useDefilementListe({ ...p, listeAffichee: () => actuel.current.vue === 'liste' && !actuel.current.chargement });

  const fermerMenu = () => setMenuLigne(null);
  const fermerTiroir = () => setTiroir(false);
  function montrerListe() {
    setVue('liste');
    defilement.restaurer();
  }

  return {
    vue,
    ficheOuverte,
    menuLigne,
    tiroir,
    vueCourante: () => actuel.current.vue,
    ouvrirMenu: setMenuLigne,
    fermerMenu,
    basculerTiroir: () => setTiroir((t) => !t),
    fermerTiroir,
    /** Opening a module: its list, nothing else open. */
    reinitialiser() {
      setVue('liste');
      setFicheOuverte(null);
      fermerMenu();
      fermerTiroir();
    },
    ouvrirFiche(fiche: Fiche) {
      defilement.memoriser();
      fermerMenu();
      setFicheOuverte(fiche);
      setVue('fiche');
      enHaut();
    },
    /** The form is about to show: the list position is kept, menus close. */
    avantFormulaire() {
      if (actuel.current.vue === 'liste') defilement.memoriser();
      fermerMenu();
      fermerTiroir();
    },
    montrerFormulaire() {
      setVue('formulaire');
      enHaut();
    },
    /** Back to the list where it was left. */
    montrerListe,
    /** The record the sheet shows next (a record just saved). */
    garderFiche: (fiche: Fiche) => setFicheOuverte(fiche),
    /** The sheet follows its record's new version when a new list has it. */
    suivreListe: (liste: readonly Fiche[]) => setFicheOuverte((f) => (f ? (liste.find((x) => x.id === f.id) ?? f) : f)),
    /** Records deleted: a sheet showing one of them closes. */
    oublierSupprimes(ids: ReadonlySet<string>) {
      const ouverte = actuel.current.ficheOuverte;
      if (!ouverte || !ids.has(texteValeur(ouverte.id))) return;
      setFicheOuverte(null);
      if (actuel.current.vue === 'fiche') montrerListe();
    },
  };
}
