// The real desktop program as the main device of the shared team steps: the same operations as a
// Chromium main device, carried out through WebKitWebDriver in the program's window.
import { NOM_BASE } from '../../browser/support/application.test-util';
import type { AppareilMaitre } from '../../browser/support/parcours-equipe.test-util';
import type { SessionProgramme } from './programme.test-util';

/** How long a step waits for its element to appear (the machine is loaded). */
const ATTENTE_ELEMENT_MS = 40_000;
const PAS_MS = 100;

const selecteur = (testid: string) => `[data-testid="${testid}"]`;

export function maitreProgramme(session: SessionProgramme): AppareilMaitre {
  const present = (testid: string) => session.executer<boolean>('return !!document.querySelector(arguments[0]);', selecteur(testid));
  const attendreElement = async (testid: string) => {
    const fin = Date.now() + ATTENTE_ELEMENT_MS;
    while (!(await present(testid))) {
      if (Date.now() > fin) throw new Error(`absent de la fenêtre : ${testid}`);
      await new Promise((ok) => setTimeout(ok, PAS_MS));
    }
  };

  // Typing as the page sees it: the value set, then the events the views listen to.
  const poser = async (testid: string, valeur: string, evenements: string[]) => {
    await attendreElement(testid);
    await session.saisir(selecteur(testid), valeur, evenements);
  };

  return {
    async cliquer(testid) {
      await attendreElement(testid);
      await session.cliquer(await session.trouver(selecteur(testid)));
    },
    remplir: (testid, valeur) => poser(testid, valeur, ['input']),
    choisir: (testid, valeur) => poser(testid, valeur, ['input', 'change']),
    texte: (testid) =>
      session.executer<string | null>('const el = document.querySelector(arguments[0]); return el ? el.textContent : null;', selecteur(testid)),
    lireStore: <T>(store: string) =>
      session.executerAsync<T[]>(
        `return await new Promise((ok, ko) => {
           const req = indexedDB.open(args[0]);
           req.onerror = () => ko(req.error);
           req.onsuccess = () => {
             const r = req.result.transaction(args[1], 'readonly').objectStore(args[1]).getAll();
             r.onsuccess = () => { req.result.close(); ok(r.result); };
             r.onerror = () => ko(r.error);
           };
         });`,
        NOM_BASE,
        store,
      ),
  };
}
