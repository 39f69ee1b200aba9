// The home charts and the monthly report as the shell assembles them: shown to the roles that
// read the cash book (owner and manager), fed with the records the device sees, opening a
// module's list filtered. The chart library and the report load as their own chunks.
import { useState } from 'preact/hooks';
import { composantDiffere } from '../../base/differe';
import { Icone } from '../../base/icone';
import { compteCourant, modeCollaborateur } from '../../accounts/etat-session';
import { tablesExternes } from '../../lan/collaborateur/etat';
import { memoriserListe } from '../../records/espace/memoire';
import type { IdModule } from '../../records/catalogue';
import { libelleMoisLong, moisDeLInstant, moisGlissants, type MoisCalendrier } from '../../records/tableaux/donnees';
import { structure } from '../../records/structure/etat';
import { ouvrirModule } from '../controleur';
import { compteurs } from '../etat';

const TableauxDifferes = composantDiffere(() => import('../../records/tableaux/TableauxAccueil').then((m) => m.TableauxAccueil));

/** Roles that may see the business figures (the cash book among them). */
const ROLES_TABLEAUX = new Set(['proprietaire', 'gestionnaire']);

export const voitLesTableaux = (role: unknown): boolean => typeof role === 'string' && ROLES_TABLEAUX.has(role);

function ouvrirListe(moduleId: IdModule, reglages: { recherche?: string; filtre?: string }) {
  memoriserListe(moduleId, { recherche: reglages.recherche ?? '', filtre: reglages.filtre ?? 'TOUS', defilement: 0 });
  ouvrirModule(moduleId);
}

const cleMois = (m: MoisCalendrier) => `${m.annee}-${String(m.mois).padStart(2, '0')}`;

/** A month to report on (the last twelve, the current one first) and "Rapport mensuel". */
function RapportMensuel() {
  const mois = moisGlissants(moisDeLInstant(new Date()), 12).reverse();
  const [choisi, setChoisi] = useState(cleMois(mois[0]!));
  const [message, setMessage] = useState('');
  const [enCours, setEnCours] = useState(false);
  async function produire() {
    const m = mois.find((x) => cleMois(x) === choisi) ?? mois[0]!;
    setEnCours(true);
    setMessage('Préparation du rapport mensuel…');
    try {
      const { rapportMensuel } = await import('../../documents/rapport');
      const r = await rapportMensuel({ mois: m, structure: structure.value, tables: modeCollaborateur.value ? tablesExternes.value : undefined, onMessage: setMessage });
      setMessage(r.message);
    } catch {
      setMessage("Impossible de préparer le rapport mensuel : rechargez l'application puis réessayez.");
    } finally {
      setEnCours(false);
    }
  }
  return (
    <div class="quorix-rapport-mensuel">
      <label class="quorix-rapport-mois">
        Mois du rapport
        <select data-testid="mois-rapport" value={choisi} onChange={(e) => setChoisi(e.currentTarget.value)}>
          {mois.map((m) => (
            <option key={cleMois(m)} value={cleMois(m)}>
              {libelleMoisLong(m)}
            </option>
          ))}
        </select>
      </label>
      <button type="button" class="quorix-bouton" data-testid="btn-rapport-mensuel" disabled={enCours} onClick={() => void produire()}>
        <Icone nom="document" />
        Rapport mensuel
      </button>
      <p class="quorix-rapport-message" role="status" data-testid="message-rapport">
        {message}
      </p>
    </div>
  );
}

export function TableauxDeBord() {
  if (!voitLesTableaux(compteCourant.value?.role)) return null;
  return (
    <>
      <RapportMensuel />
      <TableauxDifferes
        devise={structure.value.devise}
        tables={modeCollaborateur.value ? tablesExternes.value : undefined}
        version={compteurs.value}
        onOuvrirListe={ouvrirListe}
      />
    </>
  );
}
