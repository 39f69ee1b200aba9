// Runs a TypeScript benchmark script (so benchmarks share the tests' typed support code).
// Usage: node bench/lancer.mjs bench/host/demarrage.ts
import { runnerImport } from 'vite';
import { resolve } from 'node:path';

const script = process.argv[2];
if (!script) {
  console.error('usage : node bench/lancer.mjs <script.ts>');
  process.exit(2);
}
// Interface code with views may come along with what a benchmark imports: Preact JSX is compiled,
// stylesheets are empty (nothing is drawn here).
const sansStyles = {
  name: 'quorix-banc-sans-styles',
  enforce: 'pre',
  resolveId: (id) => (id.endsWith('.css') ? '\0quorix-style-vide' : null),
  load: (id) => (id === '\0quorix-style-vide' ? 'export default {}' : null),
};
const { module } = await runnerImport(resolve(script), {
  configFile: false,
  logLevel: 'error',
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  plugins: [sansStyles],
});
if (typeof module.default === 'function') await module.default(process.argv.slice(3));
