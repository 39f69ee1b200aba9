// A campaign sheet's quote and invoice: each saved as its PDF file or shown in the A4 viewer
// (where it is printed), and the numbers the campaign was issued.
import { Icone } from '../../base/icone';
import type { FicheDocument } from '../construction';
import { CLE_VALIDITE_DEVIS, CLES_NUMERO, numeroDe, type GenreCommercial } from '../devis/numerotation';
import type { DocumentsEspace } from './useDocumentsEspace';

const texte = (v: unknown): string => (typeof v === 'string' ? v : '');

/** "Devis DEV-2026-0001 du 14/12/2026 (valable jusqu'au 13/01/2027)", or what is not issued yet. */
export function etatDocuments(fiche: FicheDocument): string {
  const partie = (genre: GenreCommercial, nom: string, pasEmis: string) => {
    const numero = numeroDe(fiche, genre);
    if (!numero) return fiche[CLES_NUMERO[genre].demande] ? `${nom} : numéro attribué à la synchronisation` : pasEmis;
    const date = texte(fiche[CLES_NUMERO[genre].date]);
    const validite = genre === 'devis' ? texte(fiche[CLE_VALIDITE_DEVIS]) : '';
    return `${nom} ${numero}${date ? ` du ${date}` : ''}${validite ? ` (valable jusqu'au ${validite})` : ''}`;
  };
  return `${partie('devis', 'Devis', 'Devis non émis')} · ${partie('facture', 'Facture', 'Facture non émise')}`;
}

export function ActionsCommerciales(p: { docs: DocumentsEspace; fiche: FicheDocument }) {
  const { docs, fiche } = p;
  const bouton = (genre: GenreCommercial, vers: 'pdf' | 'apercu', testId: string, libelle: string, principal = false) => (
    <button
      type="button"
      class={'quorix-bouton' + (principal ? ' quorix-bouton-principal' : '')}
      data-testid={testId}
      disabled={docs.occupe}
      aria-busy={docs.occupe ? 'true' : 'false'}
      onClick={() => void docs.actions.documentCommercial(genre, fiche, vers)}
    >
      {vers === 'pdf' && <Icone nom="exporter" taille={18} />}
      {libelle}
    </button>
  );
  return (
    <div class="quorix-actions-commerciales" role="group" aria-label="Devis et facture du client">
      {bouton('devis', 'pdf', 'document-devis', 'Devis PDF')}
      {bouton('devis', 'apercu', 'apercu-devis', 'Aperçu devis')}
      {bouton('facture', 'pdf', 'document-facture', 'Facture PDF')}
      {bouton('facture', 'apercu', 'apercu-facture', 'Aperçu facture')}
      <p class="quorix-numeros-commerciaux" data-testid="numeros-commerciaux">
        {etatDocuments(fiche)}
      </p>
    </div>
  );
}
