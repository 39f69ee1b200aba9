// The two navigation drawers: the main one (menu button, below 1024 px) and "Plus" (bottom bar).
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { useFocusCouche } from '../../base/focus-couche';
import { CATALOGUE } from '../../records/catalogue';
import { basculerTheme } from '../apparence';
import { fermerTiroirs, ouvrirModule } from '../controleur';
import { verrouillerSession } from '../sessions';
import { modeCollaborateur } from '../../accounts/etat-session';
import { ecranCourant, moduleCourant, theme, tiroirPlusOuvert, tiroirPrincipalOuvert } from '../etat';
import { ElementMenu, ElementsEcrans } from './ElementMenu';

function Section({ titre, children }: { titre: string; children: ComponentChildren }) {
  return (
    <div class="quorix-tiroir-section" role="group" aria-label={titre}>
      <p class="quorix-tiroir-legende" aria-hidden="true">
        {titre}
      </p>
      {children}
    </div>
  );
}

const moduleActif = (id: string) => ecranCourant.value === 'module' && moduleCourant.value === id;

function ElementTheme({ testid }: { testid: string }) {
  return (
    <ElementMenu
      icone={theme.value === 'sombre' ? 'mode-clair' : 'mode-sombre'}
      testid={testid}
      onClick={() => {
        basculerTheme();
        fermerTiroirs();
      }}
    >
      {theme.value === 'sombre' ? 'Mode clair' : 'Mode sombre'}
    </ElementMenu>
  );
}

function ElementVerrou({ libelle }: { libelle: string }) {
  return (
    <ElementMenu icone={modeCollaborateur.value ? 'deconnexion' : 'cadenas'} danger onClick={verrouillerSession}>
      {modeCollaborateur.value ? 'Déconnexion Wi-Fi' : libelle}
    </ElementMenu>
  );
}

function Voile() {
  return <div class="quorix-voile" aria-hidden="true" onClick={fermerTiroirs} />;
}

/** A drawer's panel: focus moves into it when it opens and back to its button when it closes. */
function Panneau(p: { classe: string; etiquette: string; testid: string; children: ComponentChildren }) {
  const boite = useRef<HTMLElement>(null);
  useFocusCouche(boite);
  return (
    <nav ref={boite} class={'quorix-tiroir ' + p.classe} aria-label={p.etiquette} data-testid={p.testid}>
      {p.children}
    </nav>
  );
}

export function TiroirPrincipal() {
  if (!tiroirPrincipalOuvert.value) return null;
  return (
    <>
      <Voile />
      <Panneau classe="quorix-tiroir-gauche" etiquette="Menu principal" testid="drawer-modules">
        <Section titre="Navigation">
          <ElementsEcrans menu="principal" ecrans={['accueil']} />
        </Section>
        <Section titre="Modules métier">
          {CATALOGUE.map((m) => (
            <ElementMenu key={m.id} icone={m.icone} actif={moduleActif(m.id)} onClick={() => ouvrirModule(m.id)}>
              {m.nom}
            </ElementMenu>
          ))}
        </Section>
        <Section titre="Administration & Outils">
          <ElementsEcrans menu="principal" sauf={['accueil']} />
        </Section>
        <Section titre="Session & Affichage">
          <ElementTheme testid="drawer-theme" />
          <ElementVerrou libelle="Verrouiller la session" />
        </Section>
      </Panneau>
    </>
  );
}

export function TiroirPlus() {
  if (!tiroirPlusOuvert.value) return null;
  return (
    <>
      <Voile />
      <Panneau classe="quorix-tiroir-bas" etiquette="Menu Plus" testid="drawer-plus">
        <Section titre="Autres modules">
          {CATALOGUE.slice(3).map((m) => (
            <ElementMenu key={m.id} icone={m.icone} actif={moduleActif(m.id)} onClick={() => ouvrirModule(m.id)}>
              {m.nom}
            </ElementMenu>
          ))}
        </Section>
        <Section titre="Administration & Outils">
          <ElementsEcrans menu="plus" />
        </Section>
        <Section titre="Affichage & Session">
          <ElementTheme testid="plus-theme" />
          <ElementVerrou libelle="Verrouiller" />
        </Section>
      </Panneau>
    </>
  );
}
