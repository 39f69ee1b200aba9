// The phone layout flag, re-evaluated on every resize and orientation change.
import { useEffect, useState } from 'preact/hooks';
import { estTelephone, mesurerFenetre } from '../../base/disposition';

export function useDispositionTelephone(): boolean {
  const [telephone, setTelephone] = useState(() => estTelephone(mesurerFenetre()));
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
