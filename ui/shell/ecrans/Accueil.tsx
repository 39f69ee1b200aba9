// The dashboard every session starts on: organisation, session, counts and quick access.
import type { ComponentChildren } from 'preact';
import { useMemo } from 'preact/hooks';
import { CATALOGUE } from '../../records/catalogue';
import { paysParCode } from '../../records/champs/pays';
import { libelleRole } from '../../accounts/roles';
import { identifiantCourtAppareil } from '../appareil';
import { ouvrirEcran, ouvrirModule } from '../controleur';
import { compteCourant, modeCollaborateur, permissions } from '../../accounts/etat-session';
import { telephone } from '../../base/telephone';
import { connexionWifi } from '../../lan/collaborateur/etat';
import { structure } from '../../records/structure/etat';
import { compteurs, totalFiches } from '../etat';
import { Icone } from '../../base/icone';
import { chargerExemples, erreurExemples, exemplesEnCours } from '../exemples';
import { TableauxDeBord } from './tableaux-accueil';
import './accueil.css';

function Carte({ libelle, children, testid }: { libelle: string; children: ComponentChildren; testid?: string }) {
  return (
    <div class="quorix-kpi">
      <p class="quorix-kpi-libelle">{libelle}</p>
      <p class="quorix-kpi-valeur" data-testid={testid}>
        {children}
      </p>
    </div>
  );
}

export function Accueil() {
  const s = structure.value;
  const compte = compteCourant.value;
  const pays = paysParCode(s.paysCode);
  const nomComplet = compte?.nom_complet ?? '';
  const role = libelleRole(compte?.role);
  const collaborateur = modeCollaborateur.value;
  const total = totalFiches.value;
  const idAppareil = useMemo(() => (collaborateur ? '' : identifiantCourtAppareil()), [collaborateur]);

  return (
    <section class="quorix-ecran quorix-accueil" data-testid="accueil" aria-labelledby="quorix-accueil-titre">
      <div class="quorix-accueil-tete">
        <div class="quorix-accueil-titres">
          <h2 id="quorix-accueil-titre">Tableau de bord — {s.nomOrganisme}</h2>
          {telephone.value ? (
            <p class="quorix-puces">
              <span class="quorix-puce">
                {pays.nom} · {s.devise}
              </span>
              <span class="quorix-puce">
                {nomComplet} ({role})
              </span>
            </p>
          ) : (
            <p class="quorix-accueil-session">
              {pays.nom} · {s.devise} · Session : <strong>{nomComplet}</strong> ({role})
            </p>
          )}
        </div>
        <div class="quorix-accueil-actions">
          {total === 0 && !collaborateur && permissions.value.peutEcrire && (
            <button
              type="button"
              class="quorix-bouton quorix-bouton-principal"
              data-testid="charger-exemples-accueil"
              disabled={exemplesEnCours.value}
              onClick={() => void chargerExemples()}
            >
              <Icone nom="ajouter" />
              Charger des exemples (5 modules)
            </button>
          )}
          <button type="button" class="quorix-bouton" onClick={() => ouvrirEcran('aide')}>
            <Icone nom="aide" />
            Guide interactif
          </button>
        </div>
      </div>

      {erreurExemples.value && (
        <p class="quorix-error quorix-accueil-erreur" role="alert">
          {erreurExemples.value}
          <button type="button" class="quorix-bouton" onClick={() => (erreurExemples.value = '')}>
            Fermer
          </button>
        </p>
      )}

      <div class="quorix-kpis">
        <Carte libelle="Total enregistrements" testid="kpi-total-fiches">
          {total}
        </Carte>
        <Carte libelle="Modules intégrés">{CATALOGUE.length}</Carte>
        {collaborateur ? (
          <Carte libelle="Mode collaborateur">{connexionWifi.value ? 'Wi-Fi synchronisé' : 'Hors ligne'}</Carte>
        ) : (
          <Carte libelle="ID court appareil">
            <span class="quorix-id-appareil">{idAppareil}</span>
          </Carte>
        )}
      </div>

      <h3 class="quorix-accueil-sous-titre">Accès rapide aux cinq modules</h3>
      <div class="quorix-grille-modules">
        {CATALOGUE.map((m) => (
          <button key={m.id} type="button" class="quorix-tuile-module" data-testid={`acces-${m.id}`} onClick={() => ouvrirModule(m.id)}>
            <Icone nom={m.icone} taille={28} />
            <span class="quorix-tuile-nom">{telephone.value ? m.nomCourt : m.nom}</span>
            <span class="quorix-badge">
              {compteurs.value[m.id] ?? 0}
            </span>
          </button>
        ))}
      </div>

      <TableauxDeBord />
    </section>
  );
}
