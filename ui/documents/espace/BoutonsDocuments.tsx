// The workspace's document buttons: list tools, selection export, record sheet actions and the
// phone row menu's entries. They only call the workspace document actions.
import { Icone } from '../../base/icone';
import type { FicheDocument } from '../construction';
import { SelecteurOrientation } from '../SelecteurOrientation';
import type { DocumentsEspace } from './useDocumentsEspace';

export interface ProprietesOutilsDocuments {
  moduleId: string;
  docs: DocumentsEspace;
  visibles: readonly FicheDocument[];
  /** The first row's first column, targeted when the editor is switched on without a target. */
  premiereCible?: { ligne: string; cle: string };
  /** Choosing a tool closes the phone drawer. */
  apresChoix(): void;
}

export function OutilsDocuments(p: ProprietesOutilsDocuments) {
  const { docs } = p;
  const a = docs.alignement;
  return (
    <>
      <SelecteurOrientation
        valeur={docs.orientationListe}
        typeDocument="liste"
        compact
        testIdPrefix="orientation-liste"
        onChange={(o) => docs.changerOrientation('liste', o)}
      />
      <button
        type="button"
        class={'quorix-bouton' + (a.actif ? ' quorix-actif' : '')}
        aria-pressed={a.actif ? 'true' : 'false'}
        data-testid={'alignement-cellules-' + p.moduleId}
        title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
        onClick={() => {
          a.basculer(p.premiereCible);
          p.apresChoix();
        }}
      >
        {'Alignement' + (a.nombre !== 0 ? ' (' + a.nombre + ')' : '')}
      </button>
      <button
        type="button"
        class="quorix-bouton"
        data-testid={'apercu-liste-' + p.moduleId}
        disabled={p.visibles.length === 0 || docs.occupe}
        onClick={() => {
          p.apresChoix();
          docs.actions.apercuListe(p.visibles);
        }}
      >
        <Icone nom="document" taille={18} />
        Aperçu
      </button>
      <button
        type="button"
        class="quorix-bouton"
        data-testid={'fiche-vierge-' + p.moduleId}
        disabled={docs.occupe}
        onClick={() => {
          p.apresChoix();
          void docs.actions.ficheVierge();
        }}
      >
        <Icone nom="document" taille={18} />
        Fiche vierge
      </button>
    </>
  );
}

export function BoutonExporterSelection(p: { moduleId: string; docs: DocumentsEspace; selection: readonly FicheDocument[] }) {
  return (
    <button
      type="button"
      class="quorix-bouton"
      data-testid={'exporter-pdf-selection-' + p.moduleId}
      disabled={p.docs.occupe}
      aria-busy={p.docs.occupe ? 'true' : 'false'}
      onClick={() => void p.docs.actions.exporterSelection(p.selection)}
    >
      <Icone nom="exporter" taille={18} />
      {p.docs.occupe ? 'Préparation du PDF…' : 'Exporter PDF sélection'}
    </button>
  );
}

export function ActionsFicheDocuments(p: { moduleId: string; docs: DocumentsEspace; fiche: FicheDocument; telephone: boolean }) {
  const { docs, fiche } = p;
  return (
    <>
      <SelecteurOrientation
        valeur={docs.orientationFiche}
        typeDocument="fiche"
        compact
        testIdPrefix="orientation-fiche"
        onChange={(o) => docs.changerOrientation('fiche', o)}
      />
      <button type="button" class="quorix-bouton" data-testid={'apercu-fiche-' + p.moduleId} disabled={docs.occupe} onClick={() => docs.actions.apercuFiche(fiche)}>
        Aperçu
      </button>
      <button type="button" class="quorix-bouton" data-testid={'imprimer-fiche-' + p.moduleId} disabled={docs.occupe} onClick={() => void docs.actions.imprimerFiche(fiche)}>
        Imprimer
      </button>
      <button
        type="button"
        class="quorix-bouton quorix-bouton-principal"
        data-testid={'exporter-pdf-fiche-' + p.moduleId}
        disabled={docs.occupe}
        aria-busy={docs.occupe ? 'true' : 'false'}
        onClick={() => (p.telephone ? docs.actions.apercuFiche(fiche) : void docs.actions.exporterFiche(fiche))}
      >
        <Icone nom="exporter" taille={18} />
        {docs.occupe ? 'Préparation du PDF…' : p.telephone ? 'PDF interne' : 'Exporter PDF'}
      </button>
    </>
  );
}

export function ActionsMenuDocuments(p: { docs: DocumentsEspace; fiche: FicheDocument; fermer(): void }) {
  return (
    <>
      <button
        type="button"
        class="quorix-bouton quorix-pleine-largeur"
        onClick={() => {
          p.fermer();
          p.docs.actions.apercuFiche(p.fiche);
        }}
      >
        Consulter / PDF A4 interne
      </button>
      <button
        type="button"
        class="quorix-bouton quorix-pleine-largeur"
        onClick={() => {
          p.fermer();
          void p.docs.actions.imprimerFiche(p.fiche);
        }}
      >
        Imprimer A4
      </button>
    </>
  );
}
