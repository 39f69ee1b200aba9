// One A4 sheet of the viewer, drawn in HTML from the document definition at its pixel size.
import { libelleOrientation, nomPied, PADDINGS } from '../geometrie';
import { imagesDocument, textesSignature } from '../images';
import { svgGraphique } from '../graphique';
import type { AlignementH, DefinitionDocument, Orientation, SectionDocument, TripletAlignement } from '../types';

/** A part after the main table, drawn on the last sheet: title, chart, table or its empty text. */
function Section({ s }: { s: SectionDocument }) {
  const aligne = (j: number): AlignementH => s.alignements?.[j] ?? 'left';
  return (
    <div class="quorix-a4-section">
      <h3 class="quorix-a4-section-titre">{s.titre}</h3>
      {/* The markup is built from escaped texts only (see svgGraphique). */}
      {s.graphique && <div class="quorix-a4-graphique" dangerouslySetInnerHTML={{ __html: svgGraphique(s.graphique, 640, 150, s.titre) }} />}
      {s.lignes.length ? (
        <table class="quorix-a4-table">
          <thead>
            <tr>
              {s.entetes.map((e, j) => (
                <th key={j} style={{ textAlign: aligne(j) }}>
                  {e}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {s.lignes.map((l, i) => (
              <tr key={i} class={i % 2 === 1 ? 'quorix-a4-paire' : undefined}>
                {s.entetes.map((_e, j) => (
                  <td key={j} style={{ textAlign: aligne(j) }}>
                    {l[j] ?? ''}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      ) : (
        <p class="quorix-a4-vide">{s.vide}</p>
      )}
    </div>
  );
}

export interface ProprietesFeuille {
  def: DefinitionDocument;
  orientation: Orientation;
  estFiche: boolean;
  page: number;
  pages: [number, number][];
}

function style(h: AlignementH, t: TripletAlignement | undefined, densite: string | undefined): Record<string, string> {
  const pad = PADDINGS[(t?.pad ?? densite ?? 'normal') as keyof typeof PADDINGS] ?? PADDINGS.normal;
  return { textAlign: h, verticalAlign: t?.v ?? 'middle', padding: pad.css };
}

export function Feuille({ def, orientation, estFiche, page, pages }: ProprietesFeuille) {
  const s = def.structure;
  const img = imagesDocument(s);
  const derniere = page === pages.length - 1;
  const [debut, fin] = pages[page] ?? [0, 0];
  const aligne = (j: number): AlignementH => def.alignements?.[j] ?? 'left';
  const date = def.dateDocument;
  const format = orientation === 'landscape' ? '297 × 210 mm' : '210 × 297 mm';
  const sig = textesSignature(s, date);
  return (
    <div class={'quorix-a4-contenu quorix-a4-' + orientation}>
      <div class="quorix-a4-bande" />
      <div class="quorix-a4-entete">
        <div>
          <div class="quorix-a4-org">{s.nomOrganisme}</div>
          {(s.niveaux ?? []).map((n, i) => (
            <div key={i} class="quorix-a4-niveau">
              {n}
            </div>
          ))}
        </div>
        <div class="quorix-a4-logo">{img.logo && <img src={img.logo} alt="" />}</div>
        <div class="quorix-a4-droite">
          {[s.mentionsDroite, def.reference ? 'Réf. : ' + def.reference : '', 'Date : ' + date, 'Format : ' + nomPied(orientation)]
            .filter((l) => l)
            .join('\n')}
        </div>
      </div>
      <h2 class="quorix-a4-titre">{def.titre.toLocaleUpperCase('fr')}</h2>
      <p class="quorix-a4-format">
        {'Format ' + libelleOrientation(orientation) + ' (' + format + ')' + (def.entetes.length ? ' · ' + def.entetes.length + ' colonnes' : '')}
      </p>
      <table class="quorix-a4-table">
        <thead>
          <tr>
            {def.entetes.map((e, j) => {
              const t = def.alignementsEntetes?.[j];
              return (
                <th key={j} style={style(t?.h ?? aligne(j), t, def.densiteTableau)}>
                  {e}
                </th>
              );
            })}
          </tr>
        </thead>
        <tbody>
          {def.lignes.slice(debut, fin).map((ligne, k) => {
            const i = debut + k;
            return (
              <tr key={i} class={i % 2 === 1 ? 'quorix-a4-paire' : undefined}>
                {def.entetes.map((_e, j) => {
                  const t = def.alignementsCellules?.[i]?.[j];
                  const libelle = estFiche && (j === 0 || j === 2);
                  return (
                    <td key={j} class={libelle ? 'quorix-a4-libelle' : undefined} style={style(t?.h ?? aligne(j), t, def.densiteTableau)}>
                      {ligne[j] ?? ''}
                    </td>
                  );
                })}
              </tr>
            );
          })}
        </tbody>
        {derniere && def.ligneTotaux && (
          <tfoot>
            <tr class="quorix-a4-totaux">
              {def.entetes.map((_e, j) => (
                <td key={j} style={{ textAlign: def.alignements?.[j] ?? (j === 0 ? 'left' : 'right') }}>
                  {def.ligneTotaux![j] ?? ''}
                </td>
              ))}
            </tr>
          </tfoot>
        )}
      </table>
      {derniere && (def.sections ?? []).map((s, i) => <Section key={i} s={s} />)}
      {derniere && def.signable && (
        <div class="quorix-a4-signature" data-testid="apercu-signature">
          <div>{sig.faitA}</div>
          <div class="quorix-a4-fonction">{sig.fonction}</div>
          {img.signature || img.cachet ? (
            <>
              <div class="quorix-a4-visuels">
                {img.signature && <img class="quorix-a4-sig" src={img.signature} alt="" />}
                {img.cachet && <img class="quorix-a4-cachet" src={img.cachet} alt="" />}
              </div>
              <div class="quorix-a4-importee">Signature importée</div>
            </>
          ) : (
            <div class="quorix-a4-place">Signature et cachet</div>
          )}
          {s.signataireNom?.trim() && <div class="quorix-a4-nom">{sig.nom}</div>}
        </div>
      )}
      <div class="quorix-a4-pied">
        <span>{s.nomOrganisme}</span>
        <strong>{nomPied(orientation) + ' · Page ' + (page + 1) + ' / ' + pages.length}</strong>
      </div>
    </div>
  );
}
