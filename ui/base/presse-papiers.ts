// Copying text: the asynchronous clipboard where the context allows it, else the old copy
// command on a hidden text area (works inside a click, also over plain http). Failures are
// not reported to the user, so this answers a boolean and never throws.

function copierParCommande(texte: string): boolean {
  const zone = document.createElement('textarea');
  zone.value = texte;
  zone.setAttribute('readonly', '');
  zone.style.position = 'fixed';
  zone.style.opacity = '0';
  document.body.appendChild(zone);
  zone.select();
  try {
    return document.execCommand('copy');
  } catch {
    return false;
  } finally {
    zone.remove();
  }
}

export async function copierTexte(texte: string): Promise<boolean> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(texte);
      return true;
    }
  } catch {
    // Refused (no permission, document not focused): try the command.
  }
  return copierParCommande(texte);
}
