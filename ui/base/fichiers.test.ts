// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { octetsEnBase64, texteEnBase64 } from './base64';
import { enregistrerFichier, messageEchecEnregistrement, nomDossierApplication, partagerFichier } from './fichiers';
import { adresseWhatsApp, ouvrirWhatsApp } from './whatsapp';
import { NUMERO_SUPPORT_WHATSAPP, PREFIXE_WHATSAPP } from './produit';

describe('base64', () => {
  it('encodes bytes and UTF-8 text with padding, across slice boundaries', () => {
    expect(texteEnBase64('Hello')).toBe('SGVsbG8=');
    expect(texteEnBase64('Relevé')).toBe(Buffer.from('Relevé', 'utf8').toString('base64'));
    const grand = new Uint8Array(70_001).map((_, i) => (i * 31) % 256);
    expect(octetsEnBase64(grand)).toBe(Buffer.from(grand).toString('base64'));
  });
});

describe('application folder name', () => {
  it.each([
    ['QUORIX Réclamia Pro', 'QUORIX Reclamia Pro'],
    ['  ***  ', 'QUORIX'],
    ['Agence/Été_2026-bis', 'AgenceEte_2026-bis'],
  ])('%s → %s', (produit, dossier) => expect(nomDossierApplication(produit)).toBe(dossier));
});

describe('saving without the host (browser download)', () => {
  let cliques: { nom: string; href: string }[];
  beforeEach(() => {
    cliques = [];
    vi.useFakeTimers();
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      cliques.push({ nom: this.download, href: this.href });
    });
    URL.createObjectURL = vi.fn(() => 'blob:essai/1');
    URL.revokeObjectURL = vi.fn();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('downloads under the file name, removes the link and releases the address later', async () => {
    const r = await enregistrerFichier('export.csv', 'text/csv', texteEnBase64('a;b'));
    expect(r).toEqual({ ok: true, chemin: 'export.csv', message: 'Fichier « export.csv » téléchargé.' });
    expect(cliques).toEqual([{ nom: 'export.csv', href: 'blob:essai/1' }]);
    expect(document.querySelectorAll('a').length).toBe(0);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1500);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:essai/1');
  });

  it('reports a failure as its message', async () => {
    const r = await enregistrerFichier('x.pdf', 'application/pdf', '%%%');
    expect(r.ok).toBe(false);
    expect(r.message.startsWith('Échec du téléchargement : ')).toBe(true);
  });

  it('share is a save with its own message', async () => {
    const r = await partagerFichier('doc.pdf', 'application/pdf', texteEnBase64('x'));
    expect(r.message).toBe('Fichier prêt à partager : doc.pdf');
  });
});

describe('saving through the host', () => {
  afterEach(() => {
    delete window.quorixHote;
  });

  it('passes the cleaned folder and reports the path or the error', async () => {
    const invoke = vi.fn().mockResolvedValueOnce('/home/u/Documents/QUORIX Reclamia Pro/a.pdf');
    window.quorixHote = { invoke };
    const ok = await enregistrerFichier('a.pdf', 'application/pdf', 'QQ==', true);
    expect(invoke).toHaveBeenCalledWith('enregistrer_fichier_local', {
      dossierApp: 'QUORIX Reclamia Pro',
      nomFichier: 'a.pdf',
      contenuBase64: 'QQ==',
      ouvrirApres: true,
    });
    expect(ok.message).toBe('Fichier enregistré dans : /home/u/Documents/QUORIX Reclamia Pro/a.pdf');

    invoke.mockRejectedValueOnce(new Error('Caractère base64 invalide'));
    const ko = await enregistrerFichier('a.pdf', 'application/pdf', '*');
    expect(ko).toEqual({ ok: false, message: "Échec d'enregistrement : Caractère base64 invalide" });
  });

  it.each([
    ['the Windows program (WebView2)', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36 Edg/131.0.0.0', "Échec d'enregistrement Windows : disque plein"],
    ['the Linux program (WebKitGTK)', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15', "Échec d'enregistrement : disque plein"],
    ['no user-agent text', '', "Échec d'enregistrement : disque plein"],
  ])('a failed save on %s', (_cas, agent, message) => expect(messageEchecEnregistrement('disque plein', agent)).toBe(message));
});

describe('WhatsApp', () => {
  afterEach(() => {
    delete window.quorixHote;
    vi.restoreAllMocks();
  });

  it.each([
    ['+242 06 00 00 00', '24206000000'],
    // Without a number the user picks the contact: the link names nobody, never the publisher's support.
    [undefined, ''],
    ['', ''],
    ['pas de chiffres', ''],
  ])('number %s opens the conversation with "%s"', (numero, chiffres) => {
    const adresse = adresseWhatsApp('Bonjour & merci', numero);
    expect(adresse).toBe(`${PREFIXE_WHATSAPP}${chiffres}?text=Bonjour%20%26%20merci`);
    expect(adresse).not.toContain(NUMERO_SUPPORT_WHATSAPP);
  });

  it('falls back to a new browsing context when the host refuses', async () => {
    const ouvrir = vi.spyOn(window, 'open').mockReturnValue(null);
    window.quorixHote = { invoke: vi.fn().mockRejectedValue(new Error('refusé')) };
    const r = await ouvrirWhatsApp('Salut', '+242 06 00 00 00');
    expect(ouvrir).toHaveBeenCalledWith(`${PREFIXE_WHATSAPP}24206000000?text=Salut`, '_blank', 'noopener,noreferrer');
    expect(r.message).toBe("WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.");
  });

  it('uses only the host when it opens the address', async () => {
    const ouvrir = vi.spyOn(window, 'open').mockReturnValue(null);
    const invoke = vi.fn().mockResolvedValue(null);
    window.quorixHote = { invoke };
    await ouvrirWhatsApp('Salut');
    expect(invoke).toHaveBeenCalledWith('ouvrir_url_externe', { url: `${PREFIXE_WHATSAPP}?text=Salut` });
    expect(ouvrir).not.toHaveBeenCalled();
  });
});
