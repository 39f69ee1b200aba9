// Saving files: into the Documents folder through the host, or as a browser download.
import { base64EnOctets } from './base64';
import { hotePresent, invoquerHote, texteErreur } from './hote';
import { NOM_PRODUIT } from './produit';

export interface ResultatEnregistrement {
  ok: boolean;
  chemin?: string;
  message: string;
}

/** Delay before the download address is released, so the browser has started reading it. */
const DELAI_LIBERATION_MS = 1500;

/** The application folder's name: the product name reduced to plain ASCII. */
export function nomDossierApplication(nomProduit: string = NOM_PRODUIT): string {
  const nom = nomProduit
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return nom || 'QUORIX';
}

/**
 * The host's save failure. The Windows program names its platform, as its users know the message;
 * elsewhere the message names none. The webview's user-agent text tells which program runs.
 */
export function messageEchecEnregistrement(erreur: string, agent: string = globalThis.navigator?.userAgent ?? ''): string {
  return (/\bWindows\b/.test(agent) ? "Échec d'enregistrement Windows : " : "Échec d'enregistrement : ") + erreur;
}

export async function enregistrerFichier(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  ouvrirApres = false,
): Promise<ResultatEnregistrement> {
  if (hotePresent()) {
    const r = await invoquerHote<string>('enregistrer_fichier_local', {
      dossierApp: nomDossierApplication(),
      nomFichier,
      contenuBase64,
      ouvrirApres,
    });
    return r.ok
      ? { ok: true, chemin: r.valeur, message: `Fichier enregistré dans : ${r.valeur}` }
      : { ok: false, message: messageEchecEnregistrement(r.erreur) };
  }
  try {
    telecharger(nomFichier, typeMime, base64EnOctets(contenuBase64));
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (e) {
    return { ok: false, message: `Échec du téléchargement : ${texteErreur(e)}` };
  }
}

function telecharger(nomFichier: string, typeMime: string, octets: Uint8Array): void {
  const adresse = URL.createObjectURL(new Blob([octets as BlobPart], { type: typeMime }));
  const lien = document.createElement('a');
  lien.href = adresse;
  lien.download = nomFichier;
  lien.style.display = 'none';
  document.body.appendChild(lien);
  try {
    lien.click();
  } finally {
    lien.remove();
    setTimeout(() => URL.revokeObjectURL(adresse), DELAI_LIBERATION_MS);
  }
}

/** The viewer's share action: on this platform, a save without opening. */
export async function partagerFichier(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
): Promise<ResultatEnregistrement> {
  const r = await enregistrerFichier(nomFichier, typeMime, contenuBase64, false);
  if (!r.ok) return r;
  return { ...r, message: `Fichier prêt à partager : ${r.chemin ?? nomFichier}` };
}
