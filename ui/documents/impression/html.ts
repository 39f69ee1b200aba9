// The print rendering of a document definition: one complete HTML page for the webview's print.
// Every text is escaped; images enter only as checked PNG/JPEG data URLs; no script.
import { echapperHtml as e } from '../echappement';
import { COULEURS, geometriePage, nomPied, PADDINGS } from '../geometrie';
import { imagesDocument, textesSignature } from '../images';
import { svgGraphique } from '../graphique';
import type { DefinitionDocument, SectionDocument, TripletAlignement } from '../types';

/** A part after the main table: its title, its chart (escaped SVG), its table or its empty text. */
function sectionHtml(s: SectionDocument): string {
  const graphique = s.graphique ? `<div class="graphique">${svgGraphique(s.graphique, 640, 150, s.titre)}</div>` : '';
  const aligne = (j: number) => s.alignements?.[j] ?? 'left';
  const table = s.lignes.length
    ? `<table><thead><tr>${s.entetes.map((h, j) => `<th style="text-align:${aligne(j)}">${e(h)}</th>`).join('')}</tr></thead><tbody>${s.lignes
        .map((l) => `<tr>${s.entetes.map((_h, j) => `<td style="text-align:${aligne(j)}">${e(l[j] ?? '')}</td>`).join('')}</tr>`)
        .join('')}</tbody></table>`
    : `<p class="vide">${e(s.vide ?? '')}</p>`;
  return `<section><h2>${e(s.titre)}</h2>${graphique}${table}</section>`;
}

function styleCellule(h: string, t: TripletAlignement | undefined, densite: string): string {
  const pad = PADDINGS[t?.pad ?? (densite as keyof typeof PADDINGS)] ?? PADDINGS.normal;
  return `text-align:${h};vertical-align:${t?.v ?? 'middle'};padding:${pad.css}`;
}

export function composerHtmlImpression(def: DefinitionDocument): string {
  const o = def.orientation === 'landscape' ? 'landscape' : 'portrait';
  const g = geometriePage(o);
  const s = def.structure;
  const img = imagesDocument(s);
  const densite = def.densiteTableau ?? 'normal';
  const aligne = (j: number) => def.alignements?.[j] ?? 'left';

  const droite = [s.mentionsDroite ?? '', def.reference ? 'Réf. : ' + def.reference : '', 'Date : ' + def.dateDocument]
    .filter((l) => l !== '')
    .map(e)
    .join('\n');
  const tete = def.entetes
    .map((h, j) => {
      const t = def.alignementsEntetes?.[j];
      return `<th style="${styleCellule(t?.h ?? aligne(j), t, densite)}">${e(h)}</th>`;
    })
    .join('');
  const corps = def.lignes
    .map((ligne, i) => {
      const cellules = def.entetes
        .map((_h, j) => {
          const t = def.alignementsCellules?.[i]?.[j];
          return `<td style="${styleCellule(t?.h ?? aligne(j), t, densite)}">${e(ligne[j] ?? '')}</td>`;
        })
        .join('');
      return `<tr>${cellules}</tr>`;
    })
    .join('');
  const totaux = def.ligneTotaux
    ? `<tr class="totaux">${def.entetes
        .map((_h, j) => `<td style="${styleCellule(aligne(j), undefined, densite)}">${e(def.ligneTotaux![j] ?? '')}</td>`)
        .join('')}</tr>`
    : '';

  let signature = '';
  if (def.signable) {
    const t = textesSignature(s, def.dateDocument);
    const visuels = [
      img.signature ? `<img class="sig" src="${e(img.signature)}" alt="">` : '',
      img.cachet ? `<img class="cachet" src="${e(img.cachet)}" alt="">` : '',
    ].join('');
    signature =
      `<div class="signature"><div>${e(t.faitA)}</div><div class="fonction">${e(t.fonction)}</div>` +
      (visuels
        ? `<div class="visuels">${visuels}</div><div class="importee">Signature importée</div>`
        : `<div class="place">Signature et cachet</div>`) +
      (t.nom ? `<div class="nom">${e(t.nom)}</div>` : '') +
      `</div>`;
  }

  const logo = img.logo ? `<img class="logo" src="${e(img.logo)}" alt="">` : '';
  const tailleTexte = o === 'landscape' ? 11 : 12;
  return `<!DOCTYPE html>
<html lang="fr"><head><meta charset="utf-8"><title>${e(def.titre)}</title>
<style>
@page{size:A4 ${o};margin:${g.margeCssMm}mm}
*{box-sizing:border-box}
body{margin:0;font-family:Inter,Arial,sans-serif;color:${COULEURS.texte};background:#fff;-webkit-print-color-adjust:exact;print-color-adjust:exact}
.bande{height:5px;background:linear-gradient(90deg,${COULEURS.bleu} 0 74%,${COULEURS.or} 74% 100%)}
.entete{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;padding:12px 0;border-bottom:2px solid ${COULEURS.bleu};margin-bottom:16px;align-items:start}
.org{font-weight:800;color:${COULEURS.bleu};font-size:15px}
.logo{max-height:54px;max-width:110px}
.droite{text-align:right;font-size:11.5px;color:${COULEURS.enteteTexte};white-space:pre-line}
h1{text-align:center;font-size:16px;text-transform:uppercase;margin:0 0 14px}
table{width:100%;border-collapse:collapse;border:1pt solid ${COULEURS.filetExterieur};font-size:${tailleTexte}px}
thead{display:table-header-group}
tr{break-inside:avoid;page-break-inside:avoid}
th{background:${COULEURS.bleu};color:#fff;border:0.75pt solid #93A8D8}
td{border:0.75pt solid ${COULEURS.filetInterieur}}
tbody tr:nth-child(even){background:${COULEURS.ligneAlternee}}
tr.totaux td{background:${COULEURS.totaux};font-weight:700}
.signature{width:270px;margin:24px 0 0 auto;text-align:center;font-size:12px;break-inside:avoid;page-break-inside:avoid}
.fonction{font-weight:700}
.visuels{display:flex;justify-content:center;gap:12px;align-items:center;margin:6px 0}
.sig{max-height:66px;max-width:130px}.cachet{max-height:76px;max-width:76px}
.importee{font-size:10px;font-style:italic;color:#64748B}
.place{font-size:11px;color:#64748B;margin:26px 0 34px}
.nom{font-weight:800;color:${COULEURS.bleu}}
section h2{font-size:13px;color:${COULEURS.bleu};margin:18px 0 6px;break-after:avoid;page-break-after:avoid}
.graphique svg{width:100%;height:auto}
.vide{font-style:italic;color:${COULEURS.pied};font-size:11px}
.pied{margin-top:20px;border-top:1px solid #CBD5E1;font-size:10.5px;color:${COULEURS.pied};display:flex;justify-content:space-between;padding-top:4px}
</style></head><body>
<div class="bande"></div>
<div class="entete"><div class="org">${e(s.nomOrganisme)}</div><div>${logo}</div><div class="droite">${droite}</div></div>
<h1>${e(def.titre)}</h1>
<table><thead><tr>${tete}</tr></thead><tbody>${corps}${totaux}</tbody></table>
${(def.sections ?? []).map(sectionHtml).join('')}
${signature}
<div class="pied"><span></span><span>${e(nomPied(o))}</span></div>
</body></html>`;
}
