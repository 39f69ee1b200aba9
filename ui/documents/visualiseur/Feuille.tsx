// The viewer's painter: one sheet of the page model drawn in HTML at its pixel size.
import type { JSX } from 'preact';
import { degradeBande, PADDINGS } from '../geometrie';
import { svgGraphique } from '../graphique';
import { texteDroitPied, type BlocPage, type BlocTableau, type CellulePage, type ModelePage, type Peintres } from '../page/modele';
import type { Densite } from '../types';

function style(c: CellulePage, densite: Densite): Record<string, string> {
  return { textAlign: c.h, verticalAlign: c.v ?? 'middle', padding: PADDINGS[c.pad ?? densite].css };
}

/** The cells of one row, header or body alike. */
function Cellules({ balise: Balise, cellules, densite }: { balise: 'th' | 'td'; cellules: CellulePage[]; densite: Densite }) {
  return (
    <>
      {cellules.map((c, j) => (
        <Balise key={j} class={c.libelle ? 'quorix-a4-libelle' : undefined} style={style(c, densite)}>
          {c.texte}
        </Balise>
      ))}
    </>
  );
}

function Tableau({ t }: { t: BlocTableau }) {
  return (
    <table class="quorix-a4-table">
      {t.largeurs && (
        <colgroup>
          {t.largeurs.map((l, j) => (
            <col key={j} style={{ width: l }} />
          ))}
        </colgroup>
      )}
      <thead>
        <tr>
          <Cellules balise="th" cellules={t.entete} densite={t.densite} />
        </tr>
      </thead>
      <tbody>
        {t.lignes.map((l, i) => (
          <tr key={i} class={l.paire ? 'quorix-a4-paire' : undefined}>
            <Cellules balise="td" cellules={l.cellules} densite={t.densite} />
          </tr>
        ))}
      </tbody>
      {t.totaux && (
        <tfoot>
          <tr class="quorix-a4-totaux">
            <Cellules balise="td" cellules={t.totaux} densite={t.densite} />
          </tr>
        </tfoot>
      )}
    </table>
  );
}

const PEINTRES: Peintres<JSX.Element> = {
  bande: (b) => <div class="quorix-a4-bande" style={{ background: degradeBande(b.partBleue) }} />,
  entete: (b) => (
    <div class="quorix-a4-entete">
      <div>
        <div class="quorix-a4-org">{b.organisme}</div>
        {b.niveaux.map((n, i) => (
          <div key={i} class="quorix-a4-niveau">
            {n}
          </div>
        ))}
      </div>
      <div class="quorix-a4-logo">{b.logo && <img src={b.logo} alt="" />}</div>
      <div class="quorix-a4-droite">{b.references.join('\n')}</div>
    </div>
  ),
  titre: (b) => (
    <>
      <h2 class="quorix-a4-titre">{b.texte}</h2>
      {b.precision && <p class="quorix-a4-format">{b.precision}</p>}
    </>
  ),
  parties: (b) => (
    <div class="quorix-a4-parties">
      {b.cadres.map((c, i) => (
        <div key={i} class="quorix-a4-cadre-partie">
          <div class="quorix-a4-cadre-titre">{c.titre}</div>
          {c.lignes.map((l, j) => (
            <div key={j} class={j === 0 ? 'quorix-a4-cadre-nom' : undefined}>
              {l}
            </div>
          ))}
        </div>
      ))}
    </div>
  ),
  tableau: (b) => <Tableau t={b} />,
  montants: (b) => (
    <table class="quorix-a4-montants">
      <tbody>
        {b.lignes.map((l, i) => (
          <tr key={i} class={l.fort ? 'quorix-a4-fort' : undefined}>
            <td>{l.libelle}</td>
            <td>{l.valeur}</td>
          </tr>
        ))}
      </tbody>
    </table>
  ),
  mentions: (b) => (
    <div class="quorix-a4-mentions">
      {b.mentions.map((m, i) => (
        <p key={i} class={m.fort ? 'quorix-a4-fort' : undefined}>
          {m.titre && <strong>{m.titre} : </strong>}
          {m.texte}
        </p>
      ))}
    </div>
  ),
  section: (b) => (
    <div class="quorix-a4-section">
      <h3 class="quorix-a4-section-titre">{b.titre}</h3>
      <Blocs blocs={b.blocs} />
    </div>
  ),
  // The markup is built from escaped texts only (see svgGraphique).
  graphique: (b) => <div class="quorix-a4-graphique" dangerouslySetInnerHTML={{ __html: svgGraphique(b.graphique, 640, 150, b.libelle) }} />,
  note: (b) => <p class="quorix-a4-vide">{b.texte}</p>,
  signature: (b) => (
    <div class="quorix-a4-signature" data-testid="apercu-signature">
      <div>{b.faitA}</div>
      <div class="quorix-a4-fonction">{b.fonction}</div>
      {b.signature || b.cachet ? (
        <>
          <div class="quorix-a4-visuels">
            {b.signature && <img class="quorix-a4-sig" src={b.signature} alt="" />}
            {b.cachet && <img class="quorix-a4-cachet" src={b.cachet} alt="" />}
          </div>
          <div class="quorix-a4-importee">Signature importée</div>
        </>
      ) : (
        <div class="quorix-a4-place">Signature et cachet</div>
      )}
      {b.nom && <div class="quorix-a4-nom">{b.nom}</div>}
    </div>
  ),
};

function Blocs({ blocs }: { blocs: BlocPage[] }) {
  return <>{blocs.map((b, i) => <Bloc key={i} b={b} />)}</>;
}

function Bloc({ b }: { b: BlocPage }) {
  return (PEINTRES[b.genre] as (b: BlocPage) => JSX.Element)(b);
}

export function Feuille({ page }: { page: ModelePage }) {
  const n = page.numero ?? { page: 1, total: 1 };
  return (
    <div class={'quorix-a4-contenu quorix-a4-' + page.orientation}>
      <Blocs blocs={page.blocs} />
      <div class="quorix-a4-pied">
        <span>{page.pied.gauche}</span>
        <strong>{texteDroitPied(page.pied, n.page, n.total)}</strong>
      </div>
    </div>
  );
}
