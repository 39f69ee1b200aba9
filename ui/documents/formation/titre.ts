// The texts of a certificate or diploma, shared by the on-screen preview and the PDF.
import { NOM_PRODUIT, VERSION_PRODUIT } from '../../base/produit';
import { EMETTEUR_NOM, EMETTEUR_SLOGAN, numeroAffiche } from './emetteur';
import { SEUIL_REUSSITE } from './notation';

export type TypeTitre = 'certificat' | 'diplome';

export interface ParametresTitre {
  typeTitre: TypeTitre;
  moduleNom: string;
  note: number;
  dateReussite: string;
  dateDelivrance: string;
  reference: string;
  apprenant: string;
}

export const estDiplome = (p: ParametresTitre): boolean => p.typeTitre === 'diplome';

/** Heading of the title view. */
export const entreeVueTitre = (p: ParametresTitre): string => (estDiplome(p) ? 'Diplôme officiel QUORIX' : 'Certificat de réussite QUORIX');

export const titreDocument = (p: ParametresTitre): string =>
  estDiplome(p) ? 'DIPLÔME OFFICIEL QUORIX DE FIN DE FORMATION' : 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE';

/** The short statement of the on-screen preview. */
export function declarationCourte(p: ParametresTitre): string {
  return estDiplome(p)
    ? `${EMETTEUR_NOM} certifie que ${p.apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${NOM_PRODUIT}.`
    : `${EMETTEUR_NOM} certifie que ${p.apprenant} a réussi le module « ${p.moduleNom} » de ${NOM_PRODUIT} avec la note vérifiée de ${p.note}/20.`;
}

/** The full statement printed in the PDF. */
export function declarationComplete(p: ParametresTitre): string {
  return estDiplome(p)
    ? `${EMETTEUR_NOM} certifie que ${p.apprenant} a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${NOM_PRODUIT} (v${VERSION_PRODUIT}).`
    : `${EMETTEUR_NOM} certifie que ${p.apprenant} a réussi avec succès le module « ${p.moduleNom} » de la formation officielle à l'utilisation de ${NOM_PRODUIT}, avec la note vérifiée de ${p.note}/20 (seuil requis : ${SEUIL_REUSSITE}/20).`;
}

/** The rows of the summary table: left label, right value. */
export function lignesTableau(p: ParametresTitre): [string, string][] {
  return [
    ['Application métier', `${NOM_PRODUIT} (v${VERSION_PRODUIT})`],
    estDiplome(p) ? ['Parcours validé', 'Intégralité des 5 modules métier'] : ['Module validé', `${p.moduleNom} — Note ${p.note}/20`],
    ['Date de réussite / Date de délivrance', `${p.dateReussite} / ${p.dateDelivrance}`],
  ];
}

export const texteWhatsAppEmetteur = (): string => `WhatsApp officiel : ${numeroAffiche()}`;
export const texteFaitA = (p: ParametresTitre, ville: string): string => `Fait à ${ville}, le ${p.dateDelivrance}`;
export const piedGauche = (): string => `${EMETTEUR_NOM} — ${EMETTEUR_SLOGAN} · ${numeroAffiche()}`;
export const piedDroit = (p: ParametresTitre, page = 1, pages = 1): string => `Réf. ${p.reference} · Page ${page} / ${pages}`;

/** "Certificat-QUORIX-CERT-YQZ-MODULE1-9052-….pdf" or "Diplome-QUORIX-….pdf". */
export const nomFichierTitre = (p: ParametresTitre): string =>
  `${estDiplome(p) ? 'Diplome' : 'Certificat'}-QUORIX-${p.reference.replace(/[^A-Za-z0-9_-]/g, '')}.pdf`;
