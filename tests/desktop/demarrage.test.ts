// Start-up without a display: the program stops with its French message, no window, exit code 1.
import { describe, expect, it } from 'vitest';
import { spawnSync } from 'node:child_process';
import { cheminProgramme, nouveauDossierUtilisateur } from './support/programme.test-util';

describe('start-up failure', () => {
  it('prints the start-up error and its cause when no display is available', () => {
    const dossier = nouveauDossierUtilisateur();
    try {
      const env: NodeJS.ProcessEnv = { ...process.env, HOME: dossier.home };
      delete env.DISPLAY;
      delete env.WAYLAND_DISPLAY;
      const r = spawnSync(cheminProgramme(), [], { env, encoding: 'utf8', timeout: 20_000 });
      expect(r.status).toBe(1);
      expect(r.stderr).toMatch(/^Erreur au démarrage de l'application QUORIX : .*affichage/m);
    } finally {
      dossier.supprimer();
    }
  });
});
