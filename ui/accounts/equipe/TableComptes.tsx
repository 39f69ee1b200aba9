// The accounts table: first-access and status badges, invite, revoke or reactivate.
import type { Compte } from '../../records/db';
import { libelleRole } from '../roles';

interface Proprietes {
  comptes: readonly Compte[];
  onInviter: (compte: Compte) => void;
  onBasculer: (compte: Compte) => void;
}

export function TableComptes({ comptes, onInviter, onBasculer }: Proprietes) {
  return (
    <section class="quorix-carte quorix-equipe-bloc" aria-labelledby="quorix-comptes-titre">
      <h3 id="quorix-comptes-titre">Comptes de l'équipe</h3>
      <div class="quorix-equipe-defilement">
        <table class="quorix-equipe-table">
          <thead>
            <tr>
              <th scope="col">Identifiant</th>
              <th scope="col">Nom</th>
              <th scope="col">Rôle</th>
              <th scope="col">Premier accès</th>
              <th scope="col">Statut</th>
              <th scope="col">Actions</th>
            </tr>
          </thead>
          <tbody>
            {comptes.map((c) => {
              const proprietaire = c.role === 'proprietaire';
              return (
                <tr key={c.id} data-testid={`compte-${c.identifiant}`}>
                  <td>{c.identifiant}</td>
                  <td>{c.nom_complet}</td>
                  <td>{libelleRole(c.role)}</td>
                  <td>
                    {proprietaire ? (
                      '—'
                    ) : c.premier_acces === true ? (
                      <span class="quorix-badge quorix-badge-orange">À personnaliser</span>
                    ) : (
                      <span class="quorix-badge quorix-badge-vert">Personnalisé</span>
                    )}
                  </td>
                  <td>
                    {c.actif === true ? (
                      <span class="quorix-badge quorix-badge-vert">Actif</span>
                    ) : (
                      <span class="quorix-badge quorix-badge-rouge">Révoqué</span>
                    )}
                  </td>
                  <td>
                    {proprietaire ? (
                      'Maître'
                    ) : (
                      <div class="quorix-equipe-boutons">
                        {c.actif === true && (
                          <button type="button" class="quorix-bouton" onClick={() => onInviter(c)}>
                            Inviter (15 min)
                          </button>
                        )}
                        <button
                          type="button"
                          class={`quorix-bouton ${c.actif === true ? 'quorix-bouton-destructif' : ''}`}
                          onClick={() => onBasculer(c)}
                        >
                          {c.actif === true ? 'Révoquer' : 'Réactiver'}
                        </button>
                      </div>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </section>
  );
}
