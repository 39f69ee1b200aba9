// The collaborator join screen: an invitation code or a direct sign-in against the main device,
// with the mandatory personalisation of the first access. Only credential hashes leave the device.
// The flows live in useRejoindreEquipe.ts; this frame holds the tabs and the messages.
import type { ApiWifi } from '../api';
import { NOM_PRODUIT } from '../../../base/produit';
import { Icone } from '../../../base/icone';
import { EtapeCode } from './EtapeCode';
import { EtapeCompte } from './EtapeCompte';
import { useRejoindreEquipe, type Onglet } from './useRejoindreEquipe';
import '../../../accounts/accounts.css';

export interface ProprietesRejoindreEquipe {
  structureNom: string;
  inviteParam: string;
  messageInitial: string;
  onConnecteWifi: (reponse: Record<string, unknown>) => void;
  /** The LAN calls (tests give their own). */
  api?: ApiWifi;
}

const ONGLETS: ReadonlyArray<{ onglet: Onglet; id: string; testId: string; libelle: string }> = [
  { onglet: 'invitation', id: 'onglet-invite', testId: 'onglet-rejoindre-invite', libelle: "Code d'invitation (15 min)" },
  { onglet: 'connexion', id: 'onglet-directe', testId: 'onglet-connexion-directe', libelle: 'Connexion directe' },
];

export function RejoindreEquipe(p: ProprietesRejoindreEquipe) {
  const r = useRejoindreEquipe(p);
  const titre = r.onglet === 'invitation' ? "Rejoindre l'équipe" : 'Connexion collaborateur';

  return (
    <section class="quorix-carte quorix-carte-compte quorix-rejoindre" data-testid="ecran-rejoindre-equipe" aria-labelledby="quorix-rejoindre-titre">
      <div class="quorix-connexion-tete">
        <Icone nom="equipe" taille={28} />
        <h2 id="quorix-rejoindre-titre">{titre}</h2>
      </div>
      <p class="quorix-sous-titre">{`${NOM_PRODUIT} · ${p.structureNom || 'Réseau Wi-Fi local de l\'équipe'}`}</p>

      <div class="quorix-onglets-rejoindre" role="tablist" aria-label="Mode de connexion">
        {ONGLETS.map((o) => (
          <button
            key={o.onglet}
            type="button"
            role="tab"
            id={o.id}
            aria-selected={r.onglet === o.onglet}
            aria-controls="panneau-rejoindre"
            class={r.onglet === o.onglet ? 'quorix-onglet quorix-actif' : 'quorix-onglet'}
            data-testid={o.testId}
            onClick={o.onglet === 'invitation' ? r.ouvrirInvitation : r.ouvrirConnexion}
          >
            {o.libelle}
          </button>
        ))}
      </div>

      <div id="panneau-rejoindre" role="tabpanel" aria-labelledby={r.onglet === 'invitation' ? 'onglet-invite' : 'onglet-directe'}>
        {r.onglet === 'invitation' ? (
          <EtapeCode code={r.code} occupe={r.occupe} onCode={r.changerCode} onValider={r.validerCode} />
        ) : (
          <EtapeCompte
            compte={r.compte}
            secrets={r.secrets}
            occupe={r.occupe}
            onIdentifiant={r.changerIdentifiant}
            onSecret={r.changerSecret}
            onConnecter={r.seConnecter}
          />
        )}
      </div>

      {r.info && (
        <p class="quorix-info" role="status" data-testid="info-rejoindre">
          {r.info}
        </p>
      )}
      {r.erreur && (
        <p class="quorix-error" role="alert" data-testid="erreur-rejoindre">
          {r.erreur}
        </p>
      )}
    </section>
  );
}
