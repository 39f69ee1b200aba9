// What every benchmark shares: the machine's load printed beside the figures, the statistics,
// and the bench itself — Chromium with the page it measures (the built interface, a Vite harness,
// another built folder, or none), opened and closed around the measure.
import { loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { ouvrirBanc, type Banc, type OptionsBanc } from '../tests/browser/support/banc.test-util';
import { creerHoteSimule, type HoteSimule, type OptionsHoteSimule } from '../tests/browser/support/hote-simule.test-util';

export { mediane } from '../ui/base/statistiques';
export { ouvrirBanc };
export type { Banc, OptionsBanc };

/** The load average over 1, 5 and 15 minutes, as `uptime` shows it. */
export const chargeMachine = (): string =>
  loadavg()
    .map((x) => x.toFixed(2))
    .join(' ');

/** Prints the load at a moment of the run ("au départ", "à la fin"): figures are read against it. */
export function afficherCharge(moment: string): void {
  console.log(`charge machine (1, 5, 15 min) ${moment} : ${chargeMachine()}`);
}

/**
 * Runs a measure on a bench: prints the load, starts the page's server and Chromium, measures,
 * then closes them and prints the load again, whatever happened.
 */
export async function avecBanc<T>(options: OptionsBanc, mesurer: (banc: Banc) => Promise<T>): Promise<T> {
  afficherCharge('au départ');
  const banc = await ouvrirBanc(options);
  try {
    return await mesurer(banc);
  } finally {
    await banc.fermer();
    afficherCharge('à la fin');
  }
}

/** Runs work with the host stand-in (files into a temporary Documents folder, the LAN tool), closed after. */
export async function avecHote<T>(travail: (hote: HoteSimule) => Promise<T>, options: OptionsHoteSimule = {}): Promise<T> {
  const hote = await creerHoteSimule(options);
  try {
    return await travail(hote);
  } finally {
    await hote.fermer();
  }
}

/** Goes to a harness page and waits until its entry says it is ready (`body[data-pret="oui"]`). */
export async function ouvrirHarnais(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.waitForSelector('body[data-pret="oui"]', { state: 'attached' });
}
