// Price grid: graphic design, social media and display offers with their margins.
import { nombreAvecStatut, nombreDeFiches, sommeHorsAnnulees } from './indicateurs';
import { lireNombre } from './nombres';
import { generateurNumero } from './numeros';
import type { DefinitionModule } from './types';

export const module2: DefinitionModule = {
  id: 'module2',
  nom: 'Grille tarifaire création graphique, social media, affichage et marges',
  nomCourt: 'Tarifs & Marges',
  icone: 'document',
  table: 'tarifs_comm',
  objetCentral: 'Offre créative',
  champs: [
    { cle: 'code_offre', libelle: 'Code offre', type: 'texte', obligatoire: true, court: true, auto: generateurNumero('TAR-') },
    { cle: 'intitule_offre', libelle: 'Prestation ou pack', type: 'texte', obligatoire: true },
    {
      cle: 'pole_metier',
      libelle: 'Pôle agence',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Création graphique & Logo',
        'Community Management (Facebook/TikTok)',
        'Affichage & Signalétique',
        'Animation commerciale & Hôtesses',
        'Shooting photo & Vidéo promo',
      ],
    },
    { cle: 'delai_standard', libelle: 'Délai livr.', type: 'texte', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Tarif client', type: 'montant', obligatoire: true, court: true },
    { cle: 'cout_revient', libelle: 'Coût prod. / achat', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'marge_unitaire',
      libelle: 'Marge nette',
      type: 'calcule',
      court: true,
      // A real margin: price minus cost. A loss shows as a negative margin.
      calcule: (v) => lireNombre(v.prix_unitaire) - lireNombre(v.cout_revient),
    },
    {
      cle: 'statut',
      libelle: 'Statut offre',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Catalogue actif', 'Pack promo PME', 'Sur devis'],
    },
    { cle: 'observations', libelle: 'Livrables inclus, nombre de retouches & conditions', type: 'textarea' },
  ],
  colonnes: ['code_offre', 'intitule_offre', 'pole_metier', 'prix_unitaire', 'cout_revient', 'marge_unitaire'],
  triDefaut: { colonne: 'code_offre', sens: 'asc' },
  indicateurs: [
    { libelle: 'Total tarif client', estMontant: true, formule: sommeHorsAnnulees('prix_unitaire') },
    { libelle: 'Tarifs & Marges (Catalogue actif)', formule: nombreAvecStatut('Catalogue actif') },
    { libelle: 'Total tarifs & marges', formule: nombreDeFiches },
  ],
  champNom: 'intitule_offre',
  documents: [{ nom: 'Grille tarifaire officielle agence de communication et publicité A4' }],
  exemples: [
    {
      code_offre: 'TRF-YQZ-001',
      intitule_offre: 'Pack Identité Visuelle PME (Logo + Charte + 500 Cartes + Flyer)',
      pole_metier: 'Création graphique & Logo',
      delai_standard: '4 jours ouvrés',
      prix_unitaire: 120000,
      cout_revient: 32000,
      statut: 'Catalogue actif',
      observations:
        'Inclut 3 propositions initiales, 2 séries de retouches et fichiers vectoriels prêts impression.',
    },
    {
      code_offre: 'TRF-YQZ-002',
      intitule_offre: 'Gestion Mensuelle Page Facebook & TikTok (12 visuels + 4 vidéos)',
      pole_metier: 'Community Management (Facebook/TikTok)',
      delai_standard: 'Abonnement 30 j',
      prix_unitaire: 85000,
      cout_revient: 20000,
      statut: 'Pack promo PME',
      observations: 'Hors budget sponsoring Meta Ads réglé directement ou refacturé au franc près.',
    },
    {
      code_offre: 'TRF-YQZ-003',
      intitule_offre: 'Journée Animation Commerciale Terrain (Sono + Animateur + 2 Hôtesses)',
      pole_metier: 'Animation commerciale & Hôtesses',
      delai_standard: '1 journée (8 h)',
      prix_unitaire: 160000,
      cout_revient: 65000,
      statut: 'Catalogue actif',
      observations:
        'Couverture complète devanture commerce, jeu concours micro et rapport photos fin de journée.',
    },
  ],
};
