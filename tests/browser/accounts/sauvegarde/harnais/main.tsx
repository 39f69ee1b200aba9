// Mounts the backup buttons, the settings message line and the backup dialog as the settings
// screen and the frame do, over the real database (the main device's page). Tests seed records
// through `harnaisSauvegarde.db` and read back what a restore wrote.
import { render } from 'preact';
import { BoutonsSauvegarde, ModaleSauvegarde, exporterSauvegarde, restaurerDepuisTexte } from '../../../../../ui/accounts/sauvegarde';
import { creerFichierSauvegarde } from '../../../../../ui/accounts/sauvegarde/operations';
import { creerPaquet, exporterPaquet, importerTextePaquet } from '../../../../../ui/accounts/paquets';
import * as db from '../../../../../ui/records/db';
import { messageParametres } from '../../../../../ui/base/message-parametres';
import { structure } from '../../../../../ui/records/structure/etat';
import '../../../../../ui/shell/styles.css';
import '../../../../../ui/shell/cadre/cadre.css';

function Harnais() {
  return (
    <main style={{ padding: '16px' }}>
      <h1>Paramètres</h1>
      <div style={{ display: 'flex', gap: '8px' }}>
        <BoutonsSauvegarde />
      </div>
      <p role="status" data-testid="message-parametres">
        {messageParametres.value}
      </p>
      <p data-testid="nom-organisme">{structure.value.nomOrganisme}</p>
      <ModaleSauvegarde />
    </main>
  );
}

const harnaisSauvegarde = {
  db,
  lireJournalComplet: db.lireJournalComplet,
  revision: () => db.revisionDonnees.peek(),
  // The operations themselves, for the benchmark.
  operations: { creerFichierSauvegarde, exporterSauvegarde, restaurerDepuisTexte, creerPaquet, exporterPaquet, importerTextePaquet },
  nommer(nom: string) {
    structure.value = { ...structure.peek(), nomOrganisme: nom };
  },
};

declare global {
  interface Window {
    harnaisSauvegarde: typeof harnaisSauvegarde;
  }
}
window.harnaisSauvegarde = harnaisSauvegarde;
render(<Harnais />, document.getElementById('root')!);
document.body.dataset.pret = 'oui';
