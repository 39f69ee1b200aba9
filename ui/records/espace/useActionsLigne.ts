// The full table's row handlers: the same object for the workspace's life, so unchanged rows never
// redraw; each call goes to the latest handler.
import { useMemo, useRef } from 'preact/hooks';
import type { Fiche } from './liste';
import type { ActionsLigne } from './TableComplete';

export function useActionsLigne(actions: ActionsLigne): ActionsLigne {
  const actuelles = useRef(actions);
  actuelles.current = actions;
  return useMemo<ActionsLigne>(
    () => ({
      basculer: (id: string) => actuelles.current.basculer(id),
      ouvrir: (fiche: Fiche) => actuelles.current.ouvrir(fiche),
      modifier: (fiche: Fiche) => actuelles.current.modifier(fiche),
    }),
    [],
  );
}
