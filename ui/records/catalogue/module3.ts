// Stock of advertising supports: banners, flyers, roll-ups and field equipment.
import { produitPositif } from './calculs';
import { nombreAvecStatut, nombreDeFiches, nombreSi, sommeHorsAnnulees } from './indicateurs';
import { lireNombre, valeurDe } from './nombres';
import { generateurDateDuJour, generateurNumero } from './numeros';
import type { DefinitionModule } from './types';

/**
 * A stock alert: the exact status "Stock bas" (which no option offers; the option "Stock bas à
 * commander" does not count by its status), or a quantity at or below the threshold.
 */
export function estEnAlerteStock(fiche: unknown): boolean {
  if (valeurDe(fiche, 'statut') === 'Stock bas') return true;
  return lireNombre(valeurDe(fiche, 'quantite_stock')) <= lireNombre(valeurDe(fiche, 'seuil_alerte'));
}

export const module3: DefinitionModule = {
  id: 'module3',
  nom: 'Stocks supports publicitaires, bâches, flyers, roll-up et matériel terrain',
  nomCourt: 'Supports & Stocks',
  icone: 'document',
  table: 'stocks_supports',
  objetCentral: 'Support pub',
  champs: [
    { cle: 'code_support', libelle: 'Code support', type: 'texte', obligatoire: true, court: true, auto: generateurNumero('STO-') },
    { cle: 'designation', libelle: 'Support ou équipement', type: 'texte', obligatoire: true },
    {
      cle: 'categorie_support',
      libelle: 'Catégorie',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Roll-up & Kakémonos',
        'Bâches & Vinyles adhésifs',
        'Flyers, Dépliants & Cartes',
        'T-shirts, Casquettes & Goodies',
        'Sonorisation, Tente & Stand terrain',
      ],
    },
    { cle: 'quantite_stock', libelle: 'Qté en stock', type: 'entier', obligatoire: true, court: true },
    { cle: 'seuil_alerte', libelle: 'Seuil mini', type: 'entier', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Coût unitaire', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'valeur_stock',
      libelle: 'Valeur stock',
      type: 'calcule',
      court: true,
      calcule: (v) => produitPositif(v, 'quantite_stock', 'prix_unitaire'),
    },
    { cle: 'date_controle', libelle: 'Date contrôle', type: 'date', obligatoire: true, court: true, auto: generateurDateDuJour },
    {
      cle: 'statut',
      libelle: 'État stock',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Disponible', 'Stock bas à commander', 'En sortie terrain'],
    },
    { cle: 'observations', libelle: 'Dimensions, grammage, état du matériel & emplacement', type: 'textarea' },
  ],
  colonnes: ['code_support', 'designation', 'categorie_support', 'quantite_stock', 'seuil_alerte', 'prix_unitaire'],
  triDefaut: { colonne: 'designation', sens: 'asc' },
  indicateurs: [
    { libelle: 'Valeur totale du stock', estMontant: true, formule: sommeHorsAnnulees('valeur_stock') },
    { libelle: 'Articles en alerte stock', formule: nombreSi(estEnAlerteStock) },
    { libelle: 'Supports & Stocks (Disponible)', formule: nombreAvecStatut('Disponible') },
    { libelle: 'Total supports & stocks', formule: nombreDeFiches },
  ],
  champNom: 'designation',
  documents: [{ nom: 'Inventaire officiel des supports publicitaires et matériel terrain A4' }],
  exemples: [
    {
      code_support: 'SUP-YQZ-001',
      designation: 'Structure Roll-Up Aluminium 85 x 200 cm (avec housse)',
      categorie_support: 'Roll-up & Kakémonos',
      quantite_stock: 14,
      seuil_alerte: 5,
      prix_unitaire: 18500,
      date_controle: '28/11/2026',
      statut: 'Disponible',
      observations: 'Pieds renforcés en réserve principale ; prêts pour impression et pose express 24 h.',
    },
    {
      code_support: 'SUP-YQZ-002',
      designation: 'T-shirts promotionnels coton 180 g blancs (lots vierges)',
      categorie_support: 'T-shirts, Casquettes & Goodies',
      quantite_stock: 65,
      seuil_alerte: 30,
      prix_unitaire: 2200,
      date_controle: '27/11/2026',
      statut: 'Disponible',
      observations: 'Tailles M, L, XL prêtes pour flocage et sérigraphie campagnes street marketing.',
    },
    {
      code_support: 'SUP-YQZ-003',
      designation: 'Kit Sonorisation Mobile 600W + 2 Micros HF + Tente 3x3 m',
      categorie_support: 'Sonorisation, Tente & Stand terrain',
      quantite_stock: 2,
      seuil_alerte: 1,
      prix_unitaire: 285000,
      date_controle: '26/11/2026',
      statut: 'En sortie terrain',
      observations:
        "Kit #1 engagé sur l'animation Supermarché Étoile Plus ; batterie secours chargée à 100 %.",
    },
  ],
};
