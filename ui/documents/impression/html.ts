// The print painter: the page model as one complete HTML page for the webview's print. Every
// text is escaped; images enter only as checked PNG/JPEG data URLs; no script.
import { echapperHtml as e } from '../echappement';
import { COULEURS, degradeBande, geometriePage, PADDINGS } from '../geometrie';
import { svgGraphique } from '../graphique';
import { composerPages } from '../page/composition';
import { texteDroitPied, type BlocPage, type BlocTableau, type CellulePage, type ModelePage, type Peintres } from '../page/modele';
import type { DefinitionDocument, Densite } from '../types';

function styleCellule(c: CellulePage, densite: Densite): string {
  return `text-align:${c.h};vertical-align:${c.v ?? 'middle'};padding:${PADDINGS[c.pad ?? densite].css}`;
}

function tableau(t: BlocTableau): string {
  const cellules = (balise: 'th' | 'td', ligne: CellulePage[]) =>
    ligne.map((c) => `<${balise} style="${styleCellule(c, t.densite)}">${e(c.texte)}</${balise}>`).join('');
  const colonnes = t.largeurs ? `<colgroup>${t.largeurs.map((l) => `<col style="width:${e(l)}">`).join('')}</colgroup>` : '';
  const corps = t.lignes.map((l) => `<tr>${cellules('td', l.cellules)}</tr>`).join('');
  const totaux = t.totaux ? `<tr class="totaux">${cellules('td', t.totaux)}</tr>` : '';
  return `<table>${colonnes}<thead><tr>${cellules('th', t.entete)}</tr></thead><tbody>${corps}${totaux}</tbody></table>`;
}

const PEINTRES: Peintres<string> = {
  bande: (b) => `<div class="bande" style="background:${degradeBande(b.partBleue)}"></div>`,
  entete: (b) =>
    `<div class="entete"><div><div class="org">${e(b.organisme)}</div>${b.niveaux.map((n) => `<div class="niveau">${e(n)}</div>`).join('')}</div>` +
    `<div>${b.logo ? `<img class="logo" src="${e(b.logo)}" alt="">` : ''}</div><div class="droite">${b.references.map(e).join('\n')}</div></div>`,
  titre: (b) => `<h1>${e(b.texte)}</h1>` + (b.precision ? `<p class="precision">${e(b.precision)}</p>` : ''),
  parties: (b) =>
    `<div class="parties">${b.cadres
      .map((c) => `<div class="cadre"><div class="cadre-titre">${e(c.titre)}</div>${c.lignes.map((l, i) => `<div${i === 0 ? ' class="cadre-nom"' : ''}>${e(l)}</div>`).join('')}</div>`)
      .join('')}</div>`,
  tableau,
  montants: (b) =>
    `<table class="montants">${b.lignes.map((l) => `<tr${l.fort ? ' class="fort"' : ''}><td>${e(l.libelle)}</td><td>${e(l.valeur)}</td></tr>`).join('')}</table>`,
  mentions: (b) =>
    `<div class="mentions">${b.mentions.map((m) => `<p${m.fort ? ' class="fort"' : ''}>${m.titre ? `<strong>${e(m.titre)} :</strong> ` : ''}${e(m.texte)}</p>`).join('')}</div>`,
  section: (b) => `<section><h2>${e(b.titre)}</h2>${peindreBlocs(b.blocs)}</section>`,
  // The chart's markup is built from escaped texts only (see svgGraphique).
  graphique: (b) => `<div class="graphique">${svgGraphique(b.graphique, 640, 150, b.libelle)}</div>`,
  note: (b) => `<p class="vide">${e(b.texte)}</p>`,
  signature: (b) => {
    const visuels = [b.signature ? `<img class="sig" src="${e(b.signature)}" alt="">` : '', b.cachet ? `<img class="cachet" src="${e(b.cachet)}" alt="">` : ''].join('');
    return (
      `<div class="signature"><div>${e(b.faitA)}</div><div class="fonction">${e(b.fonction)}</div>` +
      (visuels ? `<div class="visuels">${visuels}</div><div class="importee">Signature importée</div>` : `<div class="place">Signature et cachet</div>`) +
      (b.nom ? `<div class="nom">${e(b.nom)}</div>` : '') +
      `</div>`
    );
  },
};

function peindreBlocs(blocs: BlocPage[]): string {
  return blocs.map((b) => (PEINTRES[b.genre] as (b: BlocPage) => string)(b)).join('\n');
}

/** The print page of one page model (the whole flow; the print cuts it into sheets). */
export function peindreHtml(page: ModelePage): string {
  const o = page.orientation;
  const g = geometriePage(o);
  const tailleTexte = o === 'landscape' ? 11 : 12;
  const droitePied = page.numero ? texteDroitPied(page.pied, page.numero.page, page.numero.total) : page.pied.droite;
  return `<!DOCTYPE html>
<html lang="fr"><head><meta charset="utf-8"><title>${e(page.titreDocument)}</title>
<style>
@page{size:A4 ${o};margin:${g.margeCssMm}mm}
*{box-sizing:border-box}
body{margin:0;font-family:Inter,Arial,sans-serif;color:${COULEURS.texte};background:#fff;-webkit-print-color-adjust:exact;print-color-adjust:exact}
.bande{height:5px}
.entete{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;padding:12px 0;border-bottom:2px solid ${COULEURS.bleu};margin-bottom:16px;align-items:start}
.org{font-weight:800;color:${COULEURS.bleu};font-size:15px}
.niveau{font-size:11.5px;color:${COULEURS.signature}}
.logo{max-height:54px;max-width:110px}
.droite{text-align:right;font-size:11.5px;color:${COULEURS.enteteTexte};white-space:pre-line}
h1{text-align:center;font-size:16px;text-transform:uppercase;margin:0 0 14px}
.precision{text-align:center;font-size:11px;color:#64748B;margin:-10px 0 12px}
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
.parties{display:grid;grid-template-columns:1fr 1fr;gap:14px;margin-bottom:14px}
.cadre{border:0.75pt solid ${COULEURS.filetInterieur};padding:6px 10px;font-size:11.5px;color:${COULEURS.enteteTexte};white-space:pre-line}
.cadre-titre{font-size:9.5px;font-weight:700;color:${COULEURS.pied};text-transform:uppercase}
.cadre-nom{font-weight:800;color:${COULEURS.bleu};font-size:13px}
table.montants{width:300px;margin:10px 0 0 auto;border:0.75pt solid ${COULEURS.filetInterieur};font-size:12px}
table.montants td{border:0.75pt solid ${COULEURS.filetInterieur};padding:5px 9px}
table.montants td:last-child{text-align:right;white-space:nowrap}
table.montants tr.fort td{background:${COULEURS.totaux};font-weight:700}
.mentions{margin-top:10px;font-size:12px}
.mentions p{margin:3px 0;white-space:pre-line}
.mentions p.fort{font-weight:700}
.pied{margin-top:20px;border-top:1px solid #CBD5E1;font-size:10.5px;color:${COULEURS.pied};display:flex;justify-content:space-between;padding-top:4px}
</style></head><body>
${peindreBlocs(page.blocs)}
<div class="pied"><span>${e(page.pied.gauche)}</span><span>${e(droitePied)}</span></div>
</body></html>`;
}

export function composerHtmlImpression(def: DefinitionDocument): string {
  return peindreHtml(composerPages(def, 'impression')[0]!);
}
