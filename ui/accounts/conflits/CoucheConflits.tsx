// The conflict dialog as a global layer: the queue, settled through the registry. "Reporter"
// closes it; the conflicts stay waiting behind the banner's count.
import { conflits } from './etat';
import { reporterConflits } from './file';
import { ModaleConflitsSync } from './ModaleConflitsSync';
import { resoudreConflit } from './resolution';

export function CoucheConflits() {
  const liste = conflits.value;
  if (liste.length === 0) return null;
  return <ModaleConflitsSync conflits={liste} onResoudre={resoudreConflit} onFermer={reporterConflits} />;
}
