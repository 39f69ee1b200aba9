// The A4 viewer: a modal layer drawing the document as A4 sheets, page by page, with zoom,
// fit modes, full screen, orientation switch, print, save, external opening and sharing.
import type { ButtonHTMLAttributes, ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { partagerFichier } from '../../base/fichiers';
import { Icone } from '../../base/icone';
import { Modale } from '../../base/Modale';
import { telephone } from '../../base/telephone';
import { motOrientation } from '../geometrie';
import type { Orientation } from '../types';
import { fermerDocument, type ProprietesVisualiseur } from './etat';
import { Feuille } from './Feuille';
import { composerPages } from '../page/composition';
import { facteurAjuste, TAILLE_FEUILLE, zoomArriere, zoomAvant, type ModeZoom } from './regles';
import '../documents.css';

type ProprietesOutil = { icone: string; texte: string; compact: boolean; classe?: string } & Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'class' | 'className' | 'children'>;

/**
 * A toolbar button: its words on a wide screen; on a phone its pictogram, the words kept as its
 * accessible name, so that each toolbar holds on one row.
 */
function Outil({ icone, texte, compact, classe = 'quorix-bouton quorix-bouton-compact', ...reste }: ProprietesOutil) {
  return (
    <button type="button" class={classe + (compact ? ' quorix-bouton-outil' : '')} {...reste}>
      {compact ? (
        <>
          <Icone nom={icone} />
          <span class="quorix-texte-masque">{texte}</span>
        </>
      ) : (
        texte
      )}
    </button>
  );
}

/** A text kept for assistive technology (and the text of the element) but not drawn on a phone. */
function Masquable({ compact, children }: { compact: boolean; children: ComponentChildren }) {
  return compact ? <span class="quorix-texte-masque">{children}</span> : <>{children}</>;
}

/** The two fit modes and their buttons. */
const AJUSTEMENTS: readonly { mode: ModeZoom; icone: string; texte: string; titre: string; testId: string }[] = [
  { mode: 'width', icone: 'largeur', texte: 'Largeur', titre: 'Ajuster à la largeur', testId: 'doc-zoom-fit' },
  { mode: 'page', icone: 'page-entiere', texte: 'Page', titre: 'Ajuster à la page entière', testId: 'doc-zoom-page' },
];

export function Visualiseur(p: ProprietesVisualiseur) {
  const def = p.document;
  const orientation: Orientation = def.orientation === 'landscape' ? 'landscape' : 'portrait';
  const pages = useMemo(() => composerPages({ ...def, typeDocument: p.typeDocument }, 'ecran'), [def, p.typeDocument]);
  const [facteur, setFacteur] = useState(1);
  const [mode, setMode] = useState<ModeZoom>('width');
  const [pleinEcran, setPleinEcran] = useState(false);
  const [indexPage, setIndexPage] = useState(0);
  const [statut, setStatut] = useState('');
  const [hauteurContenu, setHauteurContenu] = useState(0);
  const scene = useRef<HTMLDivElement>(null);
  const feuille = useRef<HTMLDivElement>(null);
  const page = Math.min(indexPage, pages.length - 1);
  const taille = TAILLE_FEUILLE[orientation];
  const hauteur = Math.max(taille.hauteur, hauteurContenu);

  // A new orientation or title starts again at page 1, fitted to the width.
  useEffect(() => {
    setIndexPage(0);
    setMode('width');
  }, [orientation, def.titre]);

  // Fit on every size, page, mode or content change.
  useLayoutEffect(() => {
    const ajuster = () => {
      const el = scene.current;
      const contenu = feuille.current?.scrollHeight ?? 0;
      if (contenu !== hauteurContenu) setHauteurContenu(contenu);
      if (!el) return;
      const h = Math.max(taille.hauteur, contenu);
      setFacteur((f) => facteurAjuste(mode, f, { largeur: el.clientWidth, hauteur: el.clientHeight }, { largeur: taille.largeur, hauteur: h }));
    };
    ajuster();
    const obs = typeof ResizeObserver === 'undefined' ? undefined : new ResizeObserver(ajuster);
    if (obs && scene.current) obs.observe(scene.current);
    window.addEventListener('resize', ajuster);
    return () => {
      obs?.disconnect();
      window.removeEventListener('resize', ajuster);
    };
  }, [mode, page, orientation, def, pleinEcran, hauteurContenu]);

  async function avecStatut(texte: string, action: () => Promise<unknown>) {
    setStatut(texte);
    try {
      await action();
    } finally {
      setStatut('');
    }
  }

  async function partager() {
    if (p.onPartager) {
      p.onPartager();
      return;
    }
    setStatut('Préparation du partage PDF…');
    try {
      const base64 = await p.genererPdfBase64();
      const nom = p.nomFichierPdf ?? 'document-quorix-' + orientation + '.pdf';
      const r = await partagerFichier(nom, 'application/pdf', base64);
      setStatut(r.message);
    } catch {
      setStatut('Partage PDF impossible.');
    }
  }

  const mot = motOrientation(orientation);
  const zoomManuel = (f: number) => {
    setMode('manual');
    setFacteur(f);
  };
  // On a phone every toolbar holds on one row of pictograms, so that the page keeps most of the height.
  const compact = telephone.value;
  const boutonPleinEcran = (
    <Outil
      icone={pleinEcran ? 'reduire' : 'plein-ecran'}
      texte={pleinEcran ? 'Réduire' : 'Plein écran'}
      compact={compact}
      data-testid="doc-plein-ecran"
      onClick={() => setPleinEcran((v) => !v)}
    />
  );
  const navigationPages = (
    <div class="quorix-groupe">
      <Outil icone="chevron-gauche" texte="Préc." compact={compact} data-testid="doc-page-prec" disabled={page === 0} onClick={() => setIndexPage(page - 1)} />
      <span class="quorix-visualiseur-indicateur" data-testid="doc-page-ind">
        <Masquable compact={compact}>{'Page '}</Masquable>
        {page + 1 + ' / ' + pages.length}
      </span>
      <Outil
        icone="chevron-droite"
        texte="Suiv."
        compact={compact}
        data-testid="doc-page-suiv"
        disabled={page >= pages.length - 1}
        onClick={() => setIndexPage(page + 1)}
      />
    </div>
  );
  return (
    // Focus goes to the viewer itself: it is read before it is used.
    <Modale
      classeFond={'quorix-visualiseur' + (pleinEcran ? ' quorix-visualiseur-plein' : '') + (compact ? ' quorix-visualiseur-telephone' : '')}
      classeBoite="quorix-visualiseur-boite"
      etiquette={'Visualiseur PDF A4 : ' + def.titre}
      testId="visualiseur-a4-interne"
      tabIndex={-1}
      focusSurBoite
      onFermer={fermerDocument}
      data-pdf-source="a4-proportionnel"
    >
      <div class="quorix-visualiseur-barre">
        <Outil
          icone="retour"
          texte="Retour"
          compact={compact}
          classe="quorix-bouton-discret"
          data-testid="doc-btn-retour"
          aria-label="Retour à l'écran précédent"
          onClick={fermerDocument}
        />
        <strong class="quorix-visualiseur-titre" title={def.titre}>
          {def.titre}
        </strong>
        {compact && boutonPleinEcran}
        <Outil
          icone="fermer"
          texte="Fermer"
          compact={compact}
          classe="quorix-bouton-discret"
          data-testid="fermer-apercu"
          aria-label="Fermer le visualiseur documentaire"
          onClick={fermerDocument}
        />
      </div>
      <div class="quorix-visualiseur-controles">
        <div role="radiogroup" aria-label="Orientation" class="quorix-groupe">
          {(['portrait', 'landscape'] as const).map((o) => (
            <Outil
              key={o}
              icone={o === 'portrait' ? 'portrait' : 'paysage'}
              texte={motOrientation(o)}
              compact={compact}
              role="radio"
              aria-checked={orientation === o ? 'true' : 'false'}
              classe={'quorix-bouton quorix-bouton-compact' + (orientation === o ? ' quorix-actif' : '')}
              data-testid={'orientation-apercu-' + o}
              onClick={() => o !== orientation && p.onChangerOrientation?.(o)}
            />
          ))}
        </div>
        <div class="quorix-groupe">
          <button type="button" class="quorix-bouton quorix-bouton-compact" data-testid="doc-zoom-moins" aria-label="Zoom arrière" onClick={() => zoomManuel(zoomArriere(facteur))}>
            −
          </button>
          <span class="quorix-visualiseur-indicateur" data-testid="doc-zoom-pct">
            {Math.round(facteur * 100) + ' %'}
          </span>
          <button type="button" class="quorix-bouton quorix-bouton-compact" data-testid="doc-zoom-plus" aria-label="Zoom avant" onClick={() => zoomManuel(zoomAvant(facteur))}>
            +
          </button>
        </div>
        <div class="quorix-groupe">
          {AJUSTEMENTS.map((a) => (
            <Outil
              key={a.mode}
              icone={a.icone}
              texte={a.texte}
              compact={compact}
              classe={'quorix-bouton quorix-bouton-compact' + (mode === a.mode ? ' quorix-actif' : '')}
              data-testid={a.testId}
              title={a.titre}
              onClick={() => setMode(a.mode)}
            />
          ))}
          {!compact && boutonPleinEcran}
        </div>
        {!compact && navigationPages}
      </div>
      <div class="quorix-visualiseur-scene" ref={scene}>
        <div class="quorix-a4-cadre" style={{ width: Math.ceil(taille.largeur * facteur) + 'px', height: Math.ceil(hauteur * facteur) + 'px' }}>
          <div
            ref={feuille}
            class="quorix-a4-feuille"
            data-testid="apercu-feuille-a4"
            style={{ width: taille.largeur + 'px', minHeight: taille.hauteur + 'px', transform: `scale(${facteur})` }}
          >
            <Feuille page={pages[page]!} />
          </div>
        </div>
      </div>
      <p class="quorix-visualiseur-statut" role="status" aria-live="polite">
        {statut || p.statutOperation || ''}
      </p>
      <div class="quorix-visualiseur-actions">
        {compact && navigationPages}
        <div class="quorix-groupe">
          <Outil
            icone="imprimer"
            texte="Imprimer"
            compact={compact}
            classe="quorix-bouton"
            data-testid="apercu-imprimer"
            onClick={() => void avecStatut("Ouverture de la boîte d'impression A4 " + mot + '…', p.onImprimer)}
          />
          <Outil
            icone="importer"
            texte="Enregistrer PDF"
            compact={compact}
            classe="quorix-bouton quorix-bouton-principal"
            data-testid="apercu-telecharger-pdf"
            onClick={() => void avecStatut('Enregistrement du PDF A4 ' + mot + '…', p.onTelechargerPdf)}
          />
          <Outil icone="partage" texte="Partager" compact={compact} classe="quorix-bouton" data-testid="apercu-partager" onClick={() => void partager()} />
          <Outil
            icone="externe"
            texte="Externe"
            compact={compact}
            classe="quorix-bouton"
            data-testid="apercu-ouvrir-externe"
            title="Ouvrir dans une application PDF externe (facultatif)"
            onClick={() => void p.onOuvrirExterne()}
          />
        </div>
      </div>
    </Modale>
  );
}
