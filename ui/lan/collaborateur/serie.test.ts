import { describe, expect, it } from 'vitest';
import { creerSerie } from './serie';

/** A task that logs its start and end and finishes when released. */
function tache(journal: string[], nom: string) {
  let liberer!: () => void;
  let echouer!: (e: Error) => void;
  const fin = new Promise<string>((ok, ko) => {
    liberer = () => ok(nom);
    echouer = ko;
  });
  const lancer = async () => {
    journal.push(`debut ${nom}`);
    try {
      return await fin;
    } finally {
      journal.push(`fin ${nom}`);
    }
  };
  return { lancer, liberer: () => liberer(), echouer: (e: Error) => echouer(e) };
}

const calme = () => new Promise((r) => setTimeout(r, 0));

describe('serial chain', () => {
  it('starts each task once the one before has settled, in the order handed in, and a failure stops nothing', async () => {
    const serie = creerSerie();
    const journal: string[] = [];
    const [a, b, c] = [tache(journal, 'a'), tache(journal, 'b'), tache(journal, 'c')];
    const ra = serie.enSerie(a.lancer);
    const rb = serie.enSerie(b.lancer);
    const rc = serie.enSerie(c.lancer);
    await calme();
    expect(journal).toEqual(['debut a']);
    // Released out of order: c must still wait for b.
    c.liberer();
    a.liberer();
    await calme();
    expect(journal).toEqual(['debut a', 'fin a', 'debut b']);
    b.echouer(new Error('refus'));
    await expect(rb).rejects.toThrow('refus');
    await expect(ra).resolves.toBe('a');
    await expect(rc).resolves.toBe('c');
    expect(journal).toEqual(['debut a', 'fin a', 'debut b', 'fin b', 'debut c', 'fin c']);
  });

  it('is busy while a task runs or waits, and free once all have settled (even after a failure)', async () => {
    const serie = creerSerie();
    expect(serie.occupee()).toBe(false);
    const journal: string[] = [];
    const a = tache(journal, 'a');
    const b = tache(journal, 'b');
    const ra = serie.enSerie(a.lancer);
    const rb = serie.enSerie(b.lancer);
    expect(serie.occupee()).toBe(true);
    a.echouer(new Error('x'));
    await ra.catch(() => undefined);
    expect(serie.occupee()).toBe(true);
    b.liberer();
    await rb;
    expect(serie.occupee()).toBe(false);
  });

  it('a task that throws before its first await does not break the chain', async () => {
    const serie = creerSerie();
    const r = serie.enSerie(() => {
      throw new Error('tout de suite');
    });
    await expect(r).rejects.toThrow('tout de suite');
    await expect(serie.enSerie(async () => 'suivante')).resolves.toBe('suivante');
    expect(serie.occupee()).toBe(false);
  });
});
