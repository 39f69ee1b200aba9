// Mounts the module workspace as the shell assembles it (rights from the role, documents plugged
// in), on a main device without host (real IndexedDB) or as a collaborator device with a fake
// write handler over snapshot tables. Tests seed the database, then call `harnais.monter(...)`;
// what the workspace reports to the shell is kept in `harnais.rapports`.
import { render } from 'preact';
import { CATALOGUE, moduleParId } from '../../../../../ui/records/catalogue';
import * as db from '../../../../../ui/records/db';
import { genererExemples, effacerExemples } from '../../../../../ui/records/exemples';
import { lireMemoire } from '../../../../../ui/records/espace';
import type { Changement, ReponseChangement } from '../../../../../ui/records/formulaire';
import { EspaceAssemble, type ProprietesEspaceAssemble } from '../../../../../ui/shell/ecrans/EspaceAssemble';
import { structureParDefaut } from '../../../../../ui/records/structure/structure';
import '../../../../../ui/shell/styles.css';

/** How the fake main device answers the collaborator's mutations. */
type ModeReponse = 'accepte' | 'conflit' | 'refus' | 'horsligne' | 'refus-au-deuxieme';

interface Options {
  module?: string;
  role?: string;
  formation?: boolean;
  /** Collaborator device: snapshot tables and the fake handler. */
  collaborateur?: boolean;
  tables?: Record<string, unknown[]>;
  devise?: string;
  /** Leave out the training request (the shell may not offer it). */
  sansEntrainement?: boolean;
}

const rapports = {
  vues: [] as string[],
  dirty: [] as boolean[],
  donneesModifiees: 0,
  entrainer: [] as string[],
  mutations: [] as Changement[],
};
let modeReponse: ModeReponse = 'accepte';
let options: Options = {};
let tables: Record<string, unknown[]> = {};

function appliquer(c: Changement) {
  const liste = [...(tables[c.table] ?? [])] as Record<string, unknown>[];
  if (c.type === 'upsert' && c.record) {
    const i = liste.findIndex((f) => f.id === c.record!.id);
    if (i >= 0) liste[i] = c.record;
    else liste.unshift(c.record);
  } else if (c.type === 'delete') {
    tables = { ...tables, [c.table]: liste.filter((f) => f.id !== c.id) };
    return;
  }
  tables = { ...tables, [c.table]: liste };
}

async function mutationExterne(c: Changement): Promise<ReponseChangement> {
  rapports.mutations.push(structuredClone(c));
  const rang = rapports.mutations.length;
  switch (modeReponse) {
    case 'conflit':
      return { ok: false, conflit: true, message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.' };
    case 'refus':
      return { ok: false, message: 'Action refusée pour votre rôle.' };
    case 'refus-au-deuxieme':
      if (rang >= 2) return { ok: false };
      break;
    case 'horsligne':
      appliquer(c);
      setTimeout(afficher, 0);
      return { ok: true, horsLigne: true, record: c.record, message: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.' };
  }
  appliquer(c);
  // The controller refreshes its snapshot after an accepted change.
  setTimeout(afficher, 0);
  return { ok: true, record: c.record };
}

function afficher() {
  const config = moduleParId(options.module ?? 'module1') ?? CATALOGUE[0]!;
  const proprietes: ProprietesEspaceAssemble = {
    config,
    utilisateur: 'proprietaire',
    role: options.role,
    devise: options.devise ?? 'FCFA',
    structure: { ...structureParDefaut(), nomOrganisme: 'Agence Test' },
    modeFormation: options.formation === true,
    onDonneesModifiees: () => {
      rapports.donneesModifiees++;
    },
    onDirtyChange: (d) => {
      rapports.dirty.push(d);
    },
    onVueChange: (vue, titre) => {
      rapports.vues.push(`${vue}|${titre}`);
    },
    ...(options.sansEntrainement
      ? {}
      : {
          onEntrainerFormulaire: (id: string) => {
            rapports.entrainer.push(id);
          },
        }),
    ...(options.collaborateur ? { tablesExternes: tables, onMutationExterne: mutationExterne } : {}),
  };
  render(<EspaceAssemble {...proprietes} />, document.getElementById('root')!);
}

const harnais = {
  db,
  genererExemples,
  effacerExemples,
  rapports,
  lireMemoire,
  /** Mounts (or re-renders) the workspace with these options. */
  monter(o: Options) {
    options = { ...o };
    if (o.tables) tables = structuredClone(o.tables);
    afficher();
  },
  /** Re-renders with some options changed (module, role, training mode). */
  changer(o: Partial<Options>) {
    options = { ...options, ...o };
    if (o.tables) tables = structuredClone(o.tables);
    afficher();
  },
  repondre(mode: ModeReponse) {
    modeReponse = mode;
  },
  tables: () => tables,
};

declare global {
  interface Window {
    harnais: typeof harnais;
  }
}
window.harnais = harnais;
document.body.dataset.pret = 'oui';
