// The shared set-up of the desktop tests: for the file, a virtual display, a home folder of its
// own and WebKitWebDriver, and the program opened before the first test; all of it closed and
// removed after the last. Each file calls `utiliserProgramme` once at its top level.
import { afterAll, beforeAll } from 'vitest';
import { Banc, processusProgramme, type AffichageVirtuel, type SessionProgramme } from './programme.test-util';

/** A closed window may take this long to end its process (the machine is loaded). */
const ESSAIS_FIN = 50;
const PAS_FIN_MS = 100;

export interface ProgrammeEnEssai {
  /** The runs' home folder: storage, cache, Documents and the launch journal live under it. */
  readonly home: string;
  readonly affichage: AffichageVirtuel;
  /** The current run of the program. */
  readonly session: SessionProgramme;
  /**
   * Closes the window the way the user would and waits for the program to end; answers the runs
   * still alive under this home (none, when closing ends the process).
   */
  fermerFenetre(): Promise<number[]>;
  /** Ends the current session and starts the program again on the same home. */
  relancer(): Promise<SessionProgramme>;
}

/** `envSupplementaire`: test-only settings the program honours under automation. */
export function utiliserProgramme(envSupplementaire: NodeJS.ProcessEnv = {}): ProgrammeEnEssai {
  let banc: Banc | undefined;
  let session: SessionProgramme | undefined;
  beforeAll(async () => {
    banc = await Banc.preparer(envSupplementaire);
    session = await banc.lancer();
  });
  afterAll(async () => {
    await session?.fermer();
    await banc?.liberer();
  });

  const bancPret = (): Banc => {
    if (!banc) throw new Error('The program is not started yet (use it inside a test or hook).');
    return banc;
  };
  const sessionOuverte = (): SessionProgramme => {
    if (!session) throw new Error('No run of the program is open.');
    return session;
  };

  return {
    get home() {
      return bancPret().home;
    },
    get affichage() {
      return bancPret().affichage;
    },
    get session() {
      return sessionOuverte();
    },
    async fermerFenetre() {
      const { home } = bancPret();
      await sessionOuverte().fermerFenetre();
      for (let i = 0; i < ESSAIS_FIN && (await processusProgramme(home)).length > 0; i++) {
        await new Promise((ok) => setTimeout(ok, PAS_FIN_MS));
      }
      return processusProgramme(home);
    },
    async relancer() {
      const precedente = session;
      session = undefined;
      await precedente?.fermer();
      session = await bancPret().lancer();
      return session;
    },
  };
}
