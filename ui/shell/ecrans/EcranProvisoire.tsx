// Stand-in for a screen whose feature is not part of this build yet; the frame, the navigation
// and the rights around it are real.
import { REGISTRE_ECRANS, type IdEcran } from '../registre';

export function EcranProvisoire({ ecran, titre }: { ecran: IdEcran | 'rejoindre'; titre?: string }) {
  return (
    <section class="quorix-carte quorix-ecran-provisoire" data-testid={`ecran-provisoire-${ecran}`}>
      <h2>{titre ?? (ecran === 'rejoindre' ? '' : REGISTRE_ECRANS[ecran].titreDefaut)}</h2>
      <p>Cet écran sera disponible dans une prochaine version.</p>
    </section>
  );
}
