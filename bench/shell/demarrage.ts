// Start-up of the interface in the real window under Xvfb (median of 5, fresh profile each):
// program launch → interactive owner wizard; restart → interactive sign-in; PIN submitted →
// dashboard shown; and the 600000-iteration PBKDF2 alone in the same webview, which dominates
// the sign-in. Prints figures; never fails on a target.
// Usage: node bench/lancer.mjs bench/shell/demarrage.ts
import { Banc, processusProgramme, type SessionProgramme } from '../../tests/desktop/support/programme.test-util';
import { afficherCharge, mediane } from '../banc';

const ESSAIS = 5;
const PIN = '482913';

/** Epoch time at which the interface marked its first actionable screen, once it exists. */
function premierEcran(session: SessionProgramme, testid: string): Promise<{ marque: number; origine: number }> {
  return session.executerAsync(
    `
    for (let i = 0; i < 400; i++) {
      const m = performance.getEntriesByName('quorix-premier-ecran')[0];
      if (m && document.querySelector('[data-testid="' + args[0] + '"]')) {
        return { marque: performance.timeOrigin + m.startTime, origine: performance.timeOrigin };
      }
      await new Promise((ok) => setTimeout(ok, 10));
    }
    throw new Error('premier écran absent');`,
    testid,
  );
}

async function lancer(banc: Banc): Promise<{ session: SessionProgramme; debut: number }> {
  const debut = Date.now();
  return { session: await banc.lancer(), debut };
}

async function fermer(banc: Banc, session: SessionProgramme): Promise<void> {
  await session.fermerFenetre();
  for (let i = 0; i < 50 && (await processusProgramme(banc.home)).length > 0; i++) await new Promise((ok) => setTimeout(ok, 100));
  await session.fermer();
}

async function unEssai() {
  const banc = await Banc.preparer();
  try {
    // First start: the owner wizard.
    const premier = await lancer(banc);
    let session = premier.session;
    const assistant = await premierEcran(session, 'bouton-creer-proprietaire');
    await session.executerAsync(`
      const pin = document.querySelector('#init-pin');
      pin.value = '${PIN}';
      pin.dispatchEvent(new Event('input', { bubbles: true }));
      await new Promise((ok) => requestAnimationFrame(ok));
      document.querySelector('[data-testid="bouton-creer-proprietaire"]').click();
      for (let i = 0; i < 400 && !document.querySelector('[data-testid="accueil"]'); i++) await new Promise((ok) => setTimeout(ok, 10));
      return null;`);
    await fermer(banc, session);

    // Restart: sign-in, then the PIN.
    const relance = await lancer(banc);
    session = relance.session;
    const connexion = await premierEcran(session, 'bouton-deverrouiller');
    // The hash inside the sign-in is timed by wrapping the webview's deriveBits.
    const signIn = await session.executerAsync<{ total: number; hachage: number }>(`
      const pin = document.querySelector('[data-testid="login-pin"]');
      pin.value = '${PIN}';
      pin.dispatchEvent(new Event('input', { bubbles: true }));
      await new Promise((ok) => requestAnimationFrame(ok));
      const origine = crypto.subtle.deriveBits.bind(crypto.subtle);
      let hachage = 0;
      crypto.subtle.deriveBits = async (...a) => {
        const h0 = performance.now();
        try { return await origine(...a); } finally { hachage += performance.now() - h0; }
      };
      const t0 = performance.now();
      document.querySelector('[data-testid="bouton-deverrouiller"]').click();
      while (!document.querySelector('[data-testid="accueil"]')) await new Promise((ok) => setTimeout(ok, 2));
      await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
      const total = performance.now() - t0;
      crypto.subtle.deriveBits = origine;
      return { total, hachage };`);
    const hachage = await session.executerAsync<number>(`
      const cle = await crypto.subtle.importKey('raw', new TextEncoder().encode('${PIN}'), 'PBKDF2', false, ['deriveBits']);
      const sel = crypto.getRandomValues(new Uint8Array(16));
      const t0 = performance.now();
      await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations: 600000 }, cle, 256);
      return performance.now() - t0;`);
    await fermer(banc, session);

    return {
      lancementAssistant: assistant.marque - premier.debut,
      pageAssistant: assistant.marque - assistant.origine,
      lancementConnexion: connexion.marque - relance.debut,
      pageConnexion: connexion.marque - connexion.origine,
      pinVersAccueil: signIn.total,
      hachageConnexion: signIn.hachage,
      resteConnexion: signIn.total - signIn.hachage,
      hachage,
    };
  } finally {
    await banc.liberer();
  }
}

export default async function () {
  const essais: Awaited<ReturnType<typeof unEssai>>[] = [];
  afficherCharge('au départ');
  for (let i = 0; i < ESSAIS; i++) essais.push(await unEssai());
  afficherCharge('à la fin');
  const ligne = (libelle: string, cle: keyof (typeof essais)[number]) => {
    const v = essais.map((e) => e[cle]);
    console.log(`  ${libelle.padEnd(58)} median ${mediane(v).toFixed(0).padStart(5)} ms   (${v.map((x) => x.toFixed(0)).join(', ')})`);
  };
  console.log(`Interface start-up in the real window under Xvfb, ${ESSAIS} runs, fresh profile each:`);
  ligne('program launch → interactive owner wizard', 'lancementAssistant');
  ligne('  of which page navigation start → wizard', 'pageAssistant');
  ligne('program restart → interactive sign-in screen', 'lancementConnexion');
  ligne('  of which page navigation start → sign-in', 'pageConnexion');
  ligne('correct PIN submitted → dashboard shown', 'pinVersAccueil');
  ligne('  of which the PIN hash (600000 iterations, WebCrypto)', 'hachageConnexion');
  ligne('  of which everything else (check, state, dashboard paint)', 'resteConnexion');
  ligne('PBKDF2-SHA-256, 600000 iterations alone, same webview', 'hachage');
}
