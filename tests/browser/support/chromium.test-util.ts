// Debian's Chromium driven by playwright-core (never a downloaded browser).
import { chromium, type Browser, type LaunchOptions } from 'playwright-core';

/** Flags that keep Chromium off the (closed) network and quick to start. */
export const OPTIONS_CHROMIUM = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function lancerChromium(options: LaunchOptions & { argsSupplementaires?: string[] } = {}): Promise<Browser> {
  const { argsSupplementaires = [], ...reste } = options;
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: [...OPTIONS_CHROMIUM, ...argsSupplementaires],
    ...reste,
  });
}
