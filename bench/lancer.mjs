// Runs a TypeScript benchmark script (so benchmarks share the tests' typed support code).
// Usage: node bench/lancer.mjs bench/host/demarrage.ts
import { runnerImport } from 'vite';
import { resolve } from 'node:path';

const script = process.argv[2];
if (!script) {
  console.error('usage : node bench/lancer.mjs <script.ts>');
  process.exit(2);
}
const { module } = await runnerImport(resolve(script), { configFile: false, logLevel: 'error' });
if (typeof module.default === 'function') await module.default(process.argv.slice(3));
