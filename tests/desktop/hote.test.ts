// The real program under Xvfb: window, embedded interface, bridge, storage across restarts.
import { describe, expect, it } from 'vitest';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { utiliserProgramme } from './support/banc.test-util';
import { JOURNAL_OUVERTURES, processusProgramme } from './support/programme.test-util';

const programme = utiliserProgramme();

describe('window and embedded interface', () => {
  it('opens one 1200 × 800 window titled with the product name, never smaller than 360 × 560', async () => {
    expect(await programme.affichage.titresFenetres()).toContain('QUORIX Réclamia Pro');
    const taille = await programme.session.executer<number[]>('return [window.innerWidth, window.innerHeight];');
    expect(taille).toEqual([1200, 800]);
    await programme.session.redimensionner(200, 200);
    const reduite = await programme.session.executer<number[]>('return [window.innerWidth, window.innerHeight];');
    expect(reduite[0]).toBeGreaterThanOrEqual(360);
    expect(reduite[1]).toBeGreaterThanOrEqual(560);
    await programme.session.redimensionner(1200, 800);
  });

  it('serves the page from the compiled-in table with its security policy, in a secure context', async () => {
    const r = await programme.session.executerAsync<{ url: string; csp: string | null; type: string | null; inconnu: string; meta: string; secure: boolean }>(`
      const page = await fetch('./index.html');
      const inconnu = await (await fetch('./chemin/inconnu')).text();
      return {
        url: location.href,
        csp: page.headers.get('content-security-policy'),
        type: page.headers.get('content-type'),
        inconnu,
        meta: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
        secure: window.isSecureContext,
      };`);
    expect(r.url).toBe('quorix://app/index.html');
    expect(r.type).toBe('text/html');
    expect(r.csp).toContain("default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:");
    expect(r.csp).not.toContain('ws://');
    expect(r.meta.startsWith(r.csp!)).toBe(true);
    expect(r.meta).toContain('ws://127.0.0.1:*');
    expect(r.inconnu).toContain('<div id="root"></div>');
    expect(r.secure).toBe(true);
  });

  it('gives the page the invoke function before its first script runs', async () => {
    // The interface decides at start-up that it runs inside the desktop program (a main device):
    // on a fresh profile it shows the owner initialisation, not the collaborator join screen.
    const mode = await programme.session.executerAsync<boolean>(`
      const fin = Date.now() + 20000;
      while (Date.now() < fin && !document.querySelector('[data-testid=bouton-creer-proprietaire]')) await new Promise((ok) => setTimeout(ok, 50));
      return !!document.querySelector('[data-testid=bouton-creer-proprietaire]');`);
    expect(mode).toBe(true);
    const figee = await programme.session.executer<boolean>(`
      const d = Object.getOwnPropertyDescriptor(window, 'quorixHote');
      return !!d && d.writable === false && d.configurable === false && Object.isFrozen(d.value);`);
    expect(figee).toBe(true);
  });

  it('has WebCrypto, IndexedDB, localStorage and sessionStorage on its origin', async () => {
    const r = await programme.session.executerAsync<{ hash: string; uuid: string; stockage: string }>(`
      const cle = await crypto.subtle.importKey('raw', new TextEncoder().encode('123456'), 'PBKDF2', false, ['deriveBits']);
      const sel = new Uint8Array(16).map((_, i) => i * 17);
      const bits = await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations: 600000 }, cle, 256);
      localStorage.setItem('quorix-essai', 'a'); sessionStorage.setItem('quorix-essai', 'b');
      return {
        hash: [...new Uint8Array(bits)].map((o) => o.toString(16).padStart(2, '0')).join(''),
        uuid: crypto.randomUUID(),
        stockage: localStorage.getItem('quorix-essai') + sessionStorage.getItem('quorix-essai') + typeof indexedDB,
      };`);
    // Reference: Python's hashlib.pbkdf2_hmac('sha256', b'123456', bytes(range(0, 256, 17)), 600000).
    expect(r.hash).toBe('b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec');
    expect(r.uuid).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(r.stockage).toBe('abobject');
  });

  it('refuses navigation away from the interface and new windows', async () => {
    await programme.session.executer(`
      window.open('https://example.com/', '_blank');
      location.href = 'https://example.com/';
      return null;`);
    await new Promise((ok) => setTimeout(ok, 500));
    expect(await programme.session.executer<string>('return location.href;')).toBe('quorix://app/index.html');
  });
});

describe('host commands through the bridge', () => {
  it('saves a file into the Documents folder of the user and answers its path', async () => {
    const chemin = await programme.session.executerAsync<string>(`
      return window.quorixHote.invoke('enregistrer_fichier_local', {
        dossierApp: 'QUORIX Reclamia Pro', nomFichier: 'Relevé 1/2.pdf', contenuBase64: 'SGVs bG8=', ouvrirApres: false });`);
    const attendu = join(programme.home, 'Documents', 'QUORIX Reclamia Pro', 'Relev_ 1_2.pdf');
    expect(chemin).toBe(attendu);
    expect(readFileSync(attendu, 'utf8')).toBe('Hello');
  });

  it.each([
    ['unknown command', "'commande_absente', {}", 'Commande inconnue : commande_absente'],
    ['missing argument', "'ouvrir_url_externe', {}", 'Argument manquant pour ouvrir_url_externe : url'],
    ['mistyped argument', "'ouvrir_url_externe', { url: 42 }", 'Argument invalide pour ouvrir_url_externe : url doit être un texte'],
    ['address outside the allow-list', "'ouvrir_url_externe', { url: 'http://wa.me/1' }", "Seule l'ouverture volontaire de WhatsApp ou des Pass officiels QUORIX est autorisée."],
    ['invalid base64', "'enregistrer_fichier_local', { dossierApp: 'Autre', nomFichier: 'x.pdf', contenuBase64: 'SGVs*G8=', ouvrirApres: false }", 'Caractère base64 invalide'],
  ])('rejects a call with a %s with its French text', async (_cas, appel, message) => {
    const erreur = await programme.session.executerAsync<string>(`
      try { await window.quorixHote.invoke(${appel}); return 'résolu'; } catch (e) { return e.message; }`);
    expect(erreur).toBe(message);
    expect(existsSync(join(programme.home, 'Documents', 'Autre'))).toBe(false);
  });
});

describe('launching the default application', () => {
  /**
   * The addresses the stand-in application wrote, whole lines only. It runs after the command
   * answered, as its own process, and its first start on a fresh home may take seconds: poll.
   */
  const ouvertures = () => {
    const f = join(programme.home, JOURNAL_OUVERTURES);
    const texte = existsSync(f) ? readFileSync(f, 'utf8') : '';
    return texte.split('\n').slice(0, -1);
  };
  const LANCEMENT = { timeout: 60_000, interval: 100 };

  it('opens an allowed address, a saved file on request, and an allowed link the user clicks', async () => {
    const whatsapp = 'https://wa.me/24206000000?text=Bonjour';
    await programme.session.executerAsync(`return window.quorixHote.invoke('ouvrir_url_externe', { url: '${whatsapp}' });`);
    await expect.poll(ouvertures, LANCEMENT).toEqual([whatsapp]);

    const chemin = await programme.session.executerAsync<string>(`
      return window.quorixHote.invoke('enregistrer_fichier_local', {
        dossierApp: 'QUORIX', nomFichier: 'fiche.pdf', contenuBase64: 'JVBERi0=', ouvrirApres: true });`);
    await expect.poll(ouvertures, LANCEMENT).toEqual([whatsapp, chemin]);

    // A link the user clicks: the view stays on the interface, the browser gets the address.
    await programme.session.executer(`
      const a = document.createElement('a');
      a.href = 'https://www.quorix.com/pass/essai'; a.target = '_blank'; a.textContent = 'Pass';
      a.id = 'lien-essai'; document.body.appendChild(a); return null;`);
    const element = await programme.session.trouver('#lien-essai');
    await programme.session.cliquer(element);
    await expect.poll(ouvertures, LANCEMENT).toEqual([whatsapp, chemin, 'https://www.quorix.com/pass/essai']);
    expect(await programme.session.executer<string>('return location.href;')).toBe('quorix://app/index.html');
  });
});

describe('storage across runs', () => {
  it('finds an IndexedDB record written in the previous run, and ends the process with the window', async () => {
    await programme.session.executerAsync(`
      const db = await new Promise((ok, ko) => {
        const r = indexedDB.open('quorix-essai-persistance', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('fiches', { keyPath: 'id' });
        r.onsuccess = () => ok(r.result); r.onerror = () => ko(r.error);
      });
      await new Promise((ok, ko) => {
        const t = db.transaction('fiches', 'readwrite');
        t.objectStore('fiches').put({ id: 'f1', nom: 'Étoile Média' });
        t.oncomplete = ok; t.onerror = () => ko(t.error);
      });
      db.close();
      return null;`);
    expect(await processusProgramme(programme.home)).toHaveLength(1);
    expect(await programme.fermerFenetre()).toEqual([]);

    await programme.relancer();
    const relu = await programme.session.executerAsync<{ nom: string; session: string | null }>(`
      const db = await new Promise((ok, ko) => {
        const r = indexedDB.open('quorix-essai-persistance', 1);
        r.onsuccess = () => ok(r.result); r.onerror = () => ko(r.error);
      });
      const fiche = await new Promise((ok, ko) => {
        const g = db.transaction('fiches').objectStore('fiches').get('f1');
        g.onsuccess = () => ok(g.result); g.onerror = () => ko(g.error);
      });
      return { nom: fiche && fiche.nom, session: sessionStorage.getItem('quorix-essai') };`);
    expect(relu.nom).toBe('Étoile Média');
    expect(relu.session).toBeNull(); // sessionStorage starts empty at each launch
  });
});
