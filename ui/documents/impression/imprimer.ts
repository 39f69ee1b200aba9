// Printing a document through the webview: its HTML in an invisible frame that runs no script,
// printed, then removed once printing is over.
import { texteErreur } from '../../base/hote';
import type { DefinitionDocument } from '../types';
import { composerHtmlImpression } from './html';

export interface ResultatImpression {
  ok: boolean;
  message: string;
}

export const MESSAGE_IMPRESSION = "Aperçu d'impression A4 envoyé vers l'imprimante.";
export const MESSAGE_IMPRESSION_ECHEC =
  "Le document n'a pas pu être préparé pour l'impression ; la page affichée a été envoyée à l'imprimante à la place.";

/** Delay between writing the frame and printing it, so its layout is done. */
const DELAI_AVANT_IMPRESSION_MS = 180;
/** Removal when no end of printing is ever reported (the dialog may stay open a long time). */
const DELAI_RETRAIT_SECOURS_MS = 10 * 60 * 1000;

const attendre = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

function chargement(cadre: HTMLIFrameElement): Promise<void> {
  return new Promise((resolve) => {
    cadre.addEventListener('load', () => resolve(), { once: true });
    // A frame that never loads still gets printed (or fails) instead of hanging the caller.
    setTimeout(resolve, 3000);
  });
}

function imprimerPagePrincipale(): ResultatImpression {
  try {
    window.print();
  } catch {
    /* nothing more to try */
  }
  return { ok: false, message: MESSAGE_IMPRESSION_ECHEC };
}

export async function imprimerDocument(def: DefinitionDocument): Promise<ResultatImpression> {
  const html = composerHtmlImpression({ ...def, orientation: def.orientation ?? 'portrait' });
  const cadre = document.createElement('iframe');
  // Same origin so the page may print it, but no script may run inside.
  cadre.setAttribute('sandbox', 'allow-same-origin allow-modals');
  cadre.setAttribute('aria-hidden', 'true');
  cadre.tabIndex = -1;
  cadre.dataset.testid = 'cadre-impression';
  cadre.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;visibility:hidden';
  const charge = chargement(cadre);
  cadre.srcdoc = html;
  document.body.appendChild(cadre);
  let retire = false;
  const retirer = () => {
    if (retire) return;
    retire = true;
    cadre.remove();
  };
  try {
    await charge;
    await attendre(DELAI_AVANT_IMPRESSION_MS);
    const fenetre = cadre.contentWindow;
    if (!fenetre || !cadre.contentDocument?.body) {
      retirer();
      return imprimerPagePrincipale();
    }
    fenetre.addEventListener('afterprint', () => setTimeout(retirer, 0), { once: true });
    setTimeout(retirer, DELAI_RETRAIT_SECOURS_MS);
    fenetre.focus();
    fenetre.print();
    return { ok: true, message: MESSAGE_IMPRESSION };
  } catch (e) {
    retirer();
    const r = imprimerPagePrincipale();
    return { ok: false, message: r.message + ' (' + texteErreur(e) + ')' };
  }
}
