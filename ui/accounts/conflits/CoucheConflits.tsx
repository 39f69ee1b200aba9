// The conflict dialog as a global layer: the shell's queue, settled through the registry.
import { conflits } from '../../shell/etat';
import { reporterConflits } from './file';
import { ModaleConflitsSync } from './ModaleConflitsSync';
import { resoudreConflit } from './resolution';

export function CoucheConflits() {
  const liste = conflits.value;
  if (liste.length === 0) return null;
  return <ModaleConflitsSync conflits={liste} onResoudre={resoudreConflit} onFermer={reporterConflits} />;
}
