// Mounts date fields the way a record form does, each owner echoing the reported value, and
// shows what reached the owner and what reached the page around the fields.
import { render } from 'preact';
import { useState } from 'preact/hooks';
import { ChampDate, type ProprietesChampDate } from '../../../../../ui/records/dates';

type Exemple = Omit<ProprietesChampDate, 'valeur' | 'onChange'> & { initiale: string };

const EXEMPLES: Exemple[] = [
  {
    id: 'date_commande',
    label: 'Date commande',
    obligatoire: true,
    initiale: '20/11/2026',
    tooltip: 'Date commande — Renseigner : date commande',
    pourcentage: 20,
    profil: 'modere',
    ligneIndex: 0,
  },
  { id: 'date_relance', label: 'Date relance', initiale: '', pourcentage: 50, largeurTelephone: 'half' },
  {
    id: 'date_controle',
    label: 'Date contrôle',
    obligatoire: true,
    initiale: '',
    erreur: 'Le champ « Date contrôle » est obligatoire.',
    largeurTelephone: 'half',
  },
  { id: 'date_ancienne', label: 'Date ancienne', initiale: '15/06/1905' },
];

function Harnais() {
  const [valeurs, setValeurs] = useState(() => Object.fromEntries(EXEMPLES.map((e) => [e.id, e.initiale])));
  const [rapports, setRapports] = useState<Record<string, number>>({});
  const [echappements, setEchappements] = useState(0);
  // Escape presses that reach the page (bubbling phase), as the shell and dialogs would see them.
  window.onkeydown = (e) => {
    if (e.key === 'Escape') setEchappements((n) => n + 1);
  };
  return (
    <main>
      <h1>Champ date</h1>
      <form id="formulaire" style={{ display: 'flex', flexWrap: 'wrap', width: '1000px', maxWidth: '100%' }}>
        {EXEMPLES.map(({ initiale: _, ...e }) => (
          <ChampDate
            key={e.id}
            {...e}
            valeur={valeurs[e.id]}
            onChange={(v) => {
              setValeurs((t) => ({ ...t, [e.id]: v }));
              setRapports((t) => ({ ...t, [e.id]: (t[e.id] ?? 0) + 1 }));
            }}
          />
        ))}
      </form>
      <ul>
        {EXEMPLES.map((e) => (
          <li key={e.id}>
            {e.id} : <output data-testid={'valeur-' + e.id}>{valeurs[e.id]}</output> (
            <span data-testid={'rapports-' + e.id}>{rapports[e.id] ?? 0}</span> rapports)
          </li>
        ))}
      </ul>
      <p data-testid="hors-champ">Zone hors des champs</p>
      <p>
        Échap reçus par la page : <span data-testid="echappements">{echappements}</span>
      </p>
    </main>
  );
}

const racine = document.getElementById('root');
if (racine) render(<Harnais />, racine);
