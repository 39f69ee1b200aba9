// The collaborator client's sends (flushes, writes, forced resends) go one at a time, so queued
// changes reach the main device in the order they were made. A task that fails hands its error to
// its own caller and the next one still runs.

export interface Serie {
  /** Runs the task once every task handed in before it has settled. */
  enSerie<T>(tache: () => Promise<T>): Promise<T>;
  /** A task is running or waiting. */
  occupee(): boolean;
}

export function creerSerie(): Serie {
  let chaine: Promise<unknown> = Promise.resolve();
  let enCours = 0;
  return {
    enSerie(tache) {
      enCours++;
      const suite = chaine.then(tache, tache);
      chaine = suite.then(
        () => undefined,
        () => undefined,
      );
      return suite.finally(() => enCours--);
    },
    occupee: () => enCours > 0,
  };
}
