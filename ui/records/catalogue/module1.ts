// Campaigns and quotes: orders, advertising campaigns, display and payments.
import { reglementCampagne, suppressionCampagneRefusee, totalFacture } from './campagnes';
import { nombreAvecStatut, nombreDeFiches, sommeHorsAnnuleesDe } from './indicateurs';
import { generateurDateDuJour, generateurNumero } from './numeros';
import { MODES_PAIEMENT } from './options';
import type { DefinitionModule } from './types';

export const module1: DefinitionModule = {
  id: 'module1',
  nom: 'Commandes clients, campagnes publicitaires, affichage et règlements',
  nomCourt: 'Campagnes & Devis',
  icone: 'document',
  table: 'campagnes_comm',
  objetCentral: 'Campagne / Devis',
  champs: [
    { cle: 'numero_dossier', libelle: 'N° devis / dossier', type: 'texte', obligatoire: true, court: true, auto: generateurNumero('DOS-') },
    { cle: 'date_commande', libelle: 'Date commande', type: 'date', obligatoire: true, court: true, auto: generateurDateDuJour },
    { cle: 'date_livraison', libelle: 'Date livraison / diff.', type: 'date', obligatoire: true, court: true, auto: generateurDateDuJour },
    {
      cle: 'nom_client',
      libelle: 'Client / PME',
      type: 'texte',
      obligatoire: true,
      // The clients directory first, then the clients of earlier campaigns: one client, one spelling.
      suggestions: [
        { table: 'clients_prestataires', cle: 'nom_complet' },
        { table: 'campagnes_comm', cle: 'nom_client' },
      ],
    },
    {
      cle: 'type_prestation',
      libelle: 'Prestation',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Conception graphique & Identité',
        'Gestion page Facebook / TikTok',
        'Affichage 4x3 & Supports imprimés',
        'Animation commerciale & Street marketing',
        'Pack Communication 360° PME',
      ],
    },
    { cle: 'intitule_campagne', libelle: 'Campagne / Projet', type: 'texte', obligatoire: true, court: true },
    { cle: 'quantite', libelle: 'Unités / Mois', type: 'entier', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Prix unitaire', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'montant_total',
      libelle: 'Total facture',
      type: 'calcule',
      court: true,
      calcule: totalFacture,
    },
    { cle: 'montant_verse', libelle: 'Acompte reçu', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'reste_a_payer',
      libelle: 'Solde à payer',
      type: 'calcule',
      court: true,
      // Computed after `montant_total`, which it reads. An advance above the total leaves nothing
      // to pay, never a negative balance.
      calcule: (v) => reglementCampagne(v).reste,
    },
    { cle: 'mode_paiement', libelle: 'Paiement', type: 'select', obligatoire: true, court: true, options: MODES_PAIEMENT },
    {
      cle: 'statut',
      libelle: 'État campagne',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Brief reçu / Devis', 'Création en cours', 'En diffusion / Terrain', 'Livrée & Soldée'],
    },
    { cle: 'observations', libelle: 'Brief créatif, formats livrés, emplacements & résultats', type: 'textarea' },
  ],
  colonnes: ['numero_dossier', 'date_commande', 'nom_client', 'type_prestation', 'montant_total', 'reste_a_payer'],
  triDefaut: { colonne: 'date_commande', sens: 'desc' },
  indicateurs: [
    { libelle: 'Total total facture', estMontant: true, formule: sommeHorsAnnuleesDe((f) => reglementCampagne(f).total) },
    { libelle: 'Reste à recouvrer', estMontant: true, formule: sommeHorsAnnuleesDe((f) => reglementCampagne(f).reste) },
    { libelle: 'Campagnes & Devis (Brief reçu / Devis)', formule: nombreAvecStatut('Brief reçu / Devis') },
    { libelle: 'Total campagnes & devis', formule: nombreDeFiches },
  ],
  champNom: 'nom_client',
  suppressionRefusee: suppressionCampagneRefusee,
  lignesFacturees: true,
  documents: [{ nom: 'Devis, bon de commande et facture campagne publicitaire A4' }],
  exemples: [
    {
      numero_dossier: 'YQZ-CMP-001',
      date_commande: '28/11/2026',
      date_livraison: '05/12/2026',
      nom_client: 'Supermarché Étoile Plus (Poto-Poto)',
      type_prestation: 'Animation commerciale & Street marketing',
      intitule_campagne: 'Lancement Promo Fêtes — 2 journées sonorisation + 4 hôtesses + 2 000 flyers',
      quantite: 2,
      prix_unitaire: 175000,
      montant_verse: 210000,
      mode_paiement: 'MTN Mobile Money',
      statut: 'En diffusion / Terrain',
      observations:
        'Acompte 60 % encaissé ; sono + tente 3x3 m réservées ; solde 140 000 FCFA à la fin du 2e jour.',
    },
    {
      numero_dossier: 'YQZ-CMP-002',
      date_commande: '27/11/2026',
      date_livraison: '30/11/2026',
      nom_client: 'Clinique Dentaire Sourire Royal (Centre-Ville)',
      type_prestation: 'Gestion page Facebook / TikTok',
      intitule_campagne: 'Forfait mensuel 12 visuels pro + 4 reels + modération messages',
      quantite: 3,
      prix_unitaire: 85000,
      montant_verse: 255000,
      mode_paiement: 'Virement bancaire',
      statut: 'Livrée & Soldée',
      observations: 'Contrat trimestriel réglé intégralement ; calendrier éditorial validé par la direction.',
    },
    {
      numero_dossier: 'YQZ-CMP-003',
      date_commande: '25/11/2026',
      date_livraison: '29/11/2026',
      nom_client: 'Boulangerie-Pâtisserie Le Palmier (Bacongo)',
      type_prestation: 'Conception graphique & Identité',
      intitule_campagne: 'Logo complet + charte graphique + 2 bâches façade + cartes de visite',
      quantite: 1,
      prix_unitaire: 145000,
      montant_verse: 145000,
      mode_paiement: 'Airtel Money',
      statut: 'Livrée & Soldée',
      observations: 'Fichiers sources HD livrés + pose des 2 bâches vinyle validée sur site.',
    },
  ],
};
