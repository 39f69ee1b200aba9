// The phone layout flag, re-evaluated on every resize and orientation change. A switch between
// the phone list and the full table asks the module's next table to start at the row the user
// was looking at.
import { useEffect, useRef, useState } from 'preact/hooks';
import { estTelephone, mesurerFenetre } from '../../base/disposition';
import { demanderAncre } from './memoire-fenetre';

export function useDispositionTelephone(moduleId: string): boolean {
  const [telephone, setTelephone] = useState(() => estTelephone(mesurerFenetre()));
  const precedente = useRef(telephone);
  if (precedente.current !== telephone) {
    precedente.current = telephone;
    demanderAncre(moduleId);
  }
  useEffect(() => {
    const evaluer = () => setTelephone(estTelephone(mesurerFenetre()));
    window.addEventListener('resize', evaluer);
    window.addEventListener('orientationchange', evaluer);
    evaluer();
    return () => {
      window.removeEventListener('resize', evaluer);
      window.removeEventListener('orientationchange', evaluer);
    };
  }, []);
  return telephone;
}
