// Cash book: campaign receipts, print purchases and net result.
import { totauxCaisse } from './caisse';
import { nombreAvecStatut, nombreDeFiches, sommeHorsAnnulees } from './indicateurs';
import { generateurDateDuJour, generateurNumero } from './numeros';
import { MODES_PAIEMENT } from './options';
import type { DefinitionModule, MouvementsCaisse, SensOperation } from './types';

/** Each operation type, in option order, with the way it moves the cash. */
const SENS_TYPES_OPERATION: Readonly<Record<string, SensOperation>> = {
  'Encaissement client (Campagne / Devis)': 'entree',
  'Abonnement gestion page Facebook': 'entree',
  'Achat impression / bâches / flyers': 'sortie',
  'Cachet animateurs / graphistes': 'sortie',
  'Boost publicitaire & loyer bureau': 'sortie',
};

const MOUVEMENTS: MouvementsCaisse = { champType: 'type_operation', champMontant: 'montant', sens: SENS_TYPES_OPERATION };

export const module5: DefinitionModule = {
  id: 'module5',
  nom: 'Caisse agence, encaissements campagnes, achats impression et bénéfice net',
  nomCourt: 'Caisse & Résultat',
  icone: 'banque',
  table: 'caisse_agence',
  objetCentral: 'Opération agence',
  champs: [
    { cle: 'numero_piece', libelle: 'N° pièce caisse', type: 'texte', obligatoire: true, court: true, auto: generateurNumero('CAI-') },
    { cle: 'date_operation', libelle: 'Date opération', type: 'date', obligatoire: true, court: true, auto: generateurDateDuJour },
    {
      cle: 'type_operation',
      libelle: 'Type opération',
      type: 'select',
      obligatoire: true,
      court: true,
      options: Object.keys(SENS_TYPES_OPERATION),
    },
    { cle: 'libelle_operation', libelle: 'Motif & dossier', type: 'texte', obligatoire: true },
    { cle: 'montant', libelle: 'Montant', type: 'montant', obligatoire: true, court: true },
    { cle: 'mode_paiement', libelle: 'Paiement', type: 'select', obligatoire: true, court: true, options: MODES_PAIEMENT },
    { cle: 'reference_dossier', libelle: 'Réf. dossier / reçu', type: 'texte', court: true },
    {
      cle: 'statut',
      libelle: 'Statut',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Validée', 'En attente justificatif', 'Clôturée'],
    },
    { cle: 'observations', libelle: 'Reçu Mobile Money, justificatif imprimeur & contrôle', type: 'textarea' },
  ],
  colonnes: ['numero_piece', 'date_operation', 'type_operation', 'libelle_operation', 'montant', 'mode_paiement'],
  triDefaut: { colonne: 'date_operation', sens: 'desc' },
  indicateurs: [
    { libelle: 'Total montant', estMontant: true, formule: sommeHorsAnnulees('montant') },
    { libelle: 'Encaissements', estMontant: true, formule: (fiches) => totauxCaisse(MOUVEMENTS, fiches).encaissements },
    { libelle: 'Décaissements', estMontant: true, formule: (fiches) => totauxCaisse(MOUVEMENTS, fiches).decaissements },
    { libelle: 'Solde', estMontant: true, formule: (fiches) => totauxCaisse(MOUVEMENTS, fiches).solde },
    { libelle: 'Caisse & Résultat (Validée)', formule: nombreAvecStatut('Validée') },
    { libelle: 'Total caisse & résultat', formule: nombreDeFiches },
  ],
  mouvements: MOUVEMENTS,
  champNom: 'libelle_operation',
  documents: [{ nom: 'Journal de caisse officiel et résultat agence de communication A4' }],
  exemples: [
    {
      numero_piece: 'CAI-YQZ-001',
      date_operation: '28/11/2026',
      type_operation: 'Encaissement client (Campagne / Devis)',
      libelle_operation: 'Acompte 60 % Animation Supermarché Étoile Plus',
      montant: 210000,
      mode_paiement: 'MTN Mobile Money',
      reference_dossier: 'YQZ-CMP-001',
      statut: 'Validée',
      observations: 'Transaction MTN MoMo confirmée et rattachée au dossier YQZ-CMP-001.',
    },
    {
      numero_piece: 'CAI-YQZ-002',
      date_operation: '27/11/2026',
      type_operation: 'Abonnement gestion page Facebook',
      libelle_operation: 'Règlement trimestriel Social Media Clinique Sourire Royal',
      montant: 255000,
      mode_paiement: 'Virement bancaire',
      reference_dossier: 'YQZ-CMP-002',
      statut: 'Clôturée',
      observations: 'Facture acquittée pour la période Décembre 2026 – Février 2027.',
    },
    {
      numero_piece: 'CAI-YQZ-003',
      date_operation: '26/11/2026',
      type_operation: 'Achat impression / bâches / flyers',
      libelle_operation: 'Tirage 2 000 flyers A5 quadri + 2 bâches vinyle (Congo Print)',
      montant: 58000,
      mode_paiement: 'Espèces',
      reference_dossier: 'FACT-CP-419',
      statut: 'Validée',
      observations: 'Sortie caisse atelier avec facture imprimeur archivée.',
    },
  ],
};
