import { defineConfig, type Plugin } from 'vite';
import { cspForPage } from './config/app-config.ts';
import { budgetPremierEcran } from './tools/budget/budget-premier-ecran.ts';

/** Writes the Content-Security-Policy of the build-time configuration into the page. */
function pagePolicy(): Plugin {
  return {
    name: 'quorix-page-policy',
    transformIndexHtml(html) {
      return html.replace('%QUORIX_CSP%', cspForPage().replaceAll('"', '&quot;'));
    },
  };
}

export default defineConfig({
  root: 'ui',
  base: './',
  publicDir: 'public',
  plugins: [pagePolicy(), budgetPremierEcran()],
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2022',
    chunkSizeWarningLimit: 2000,
    modulePreload: { polyfill: false },
  },
});
