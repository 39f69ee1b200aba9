// The two navigation drawers: the main one (menu button, below 1024 px) and "Plus" (bottom bar).
import type { ComponentChildren } from 'preact';
import { CATALOGUE } from '../../records/catalogue';
import { basculerTheme } from '../apparence';
import { ecranPermis, fermerTiroirs, ouvrirEcran, ouvrirModule } from '../controleur';
import { verrouillerSession } from '../sessions';
import { ecranCourant, modeCollaborateur, moduleCourant, theme, tiroirPlusOuvert, tiroirPrincipalOuvert } from '../etat';
import type { IdEcran } from '../registre';
import { ElementMenu } from './ElementMenu';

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

const estActif = (ecran: IdEcran) => ecranCourant.value === ecran;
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

export function TiroirPrincipal() {
  if (!tiroirPrincipalOuvert.value) return null;
  return (
    <>
      <Voile />
      <nav class="quorix-tiroir quorix-tiroir-gauche" aria-label="Menu principal" data-testid="drawer-modules">
        <Section titre="Navigation">
          <ElementMenu icone="dashboard" actif={estActif('accueil')} onClick={() => ouvrirEcran('accueil', true)}>
            Tableau de bord
          </ElementMenu>
        </Section>
        <Section titre="Modules métier">
          {CATALOGUE.map((m) => (
            <ElementMenu key={m.id} icone={m.icone} actif={moduleActif(m.id)} onClick={() => ouvrirModule(m.id)}>
              {m.nom}
            </ElementMenu>
          ))}
        </Section>
        <Section titre="Administration & Outils">
          {ecranPermis('parametres') && (
            <ElementMenu icone="parametres" testid="drawer-parametres" actif={estActif('parametres')} onClick={() => ouvrirEcran('parametres')}>
              Paramètres
            </ElementMenu>
          )}
          {ecranPermis('equipe') && (
            <ElementMenu icone="equipe" actif={estActif('equipe')} onClick={() => ouvrirEcran('equipe')}>
              Équipe & Wi-Fi
            </ElementMenu>
          )}
          {ecranPermis('journal') && (
            <ElementMenu icone="journal" actif={estActif('journal')} onClick={() => ouvrirEcran('journal')}>
              Journal SHA-256
            </ElementMenu>
          )}
          <ElementMenu icone="formation" actif={estActif('formation')} onClick={() => ouvrirEcran('formation')}>
            Formation
          </ElementMenu>
          <ElementMenu icone="aide" actif={estActif('aide')} onClick={() => ouvrirEcran('aide')}>
            Aide interactive
          </ElementMenu>
          <ElementMenu icone="info" actif={estActif('apropos')} onClick={() => ouvrirEcran('apropos')}>
            À propos
          </ElementMenu>
        </Section>
        <Section titre="Session & Affichage">
          <ElementTheme testid="drawer-theme" />
          <ElementVerrou libelle="Verrouiller la session" />
        </Section>
      </nav>
    </>
  );
}

export function TiroirPlus() {
  if (!tiroirPlusOuvert.value) return null;
  return (
    <>
      <Voile />
      <nav class="quorix-tiroir quorix-tiroir-bas" aria-label="Menu Plus" data-testid="drawer-plus">
        <Section titre="Autres modules">
          {CATALOGUE.slice(3).map((m) => (
            <ElementMenu key={m.id} icone={m.icone} actif={moduleActif(m.id)} onClick={() => ouvrirModule(m.id)}>
              {m.nom}
            </ElementMenu>
          ))}
        </Section>
        <Section titre="Administration & Outils">
          <ElementMenu icone="dashboard" actif={estActif('accueil')} onClick={() => ouvrirEcran('accueil', true)}>
            Tableau de bord
          </ElementMenu>
          {ecranPermis('parametres') && (
            <ElementMenu icone="parametres" actif={estActif('parametres')} onClick={() => ouvrirEcran('parametres')}>
              Paramètres
            </ElementMenu>
          )}
          {ecranPermis('equipe') && (
            <ElementMenu icone="equipe" actif={estActif('equipe')} onClick={() => ouvrirEcran('equipe')}>
              Équipe & Wi-Fi
            </ElementMenu>
          )}
          {ecranPermis('journal') && (
            <ElementMenu icone="journal" actif={estActif('journal')} onClick={() => ouvrirEcran('journal')}>
              Audit SHA-256
            </ElementMenu>
          )}
          <ElementMenu icone="formation" actif={estActif('formation')} onClick={() => ouvrirEcran('formation')}>
            Formation
          </ElementMenu>
          <ElementMenu icone="aide" actif={estActif('aide')} onClick={() => ouvrirEcran('aide')}>
            Aide
          </ElementMenu>
          <ElementMenu icone="info" actif={estActif('apropos')} onClick={() => ouvrirEcran('apropos')}>
            À propos
          </ElementMenu>
        </Section>
        <Section titre="Affichage & Session">
          <ElementTheme testid="plus-theme" />
          <ElementVerrou libelle="Verrouiller" />
        </Section>
      </nav>
    </>
  );
}
