// The monthly report as a document definition: the month's cash in, out and net, then the last
// twelve months as a chart and a table, the ten clients owing most, the campaigns delivered in the
// month and the supports at or below their threshold. Pure: the figures come from the records.
import { module1, module5 } from '../../records/catalogue';
import { texteMontant } from '../../records/champs/montants';
import { dateDuJour } from '../../records/dates';
import type { StructureOrganisme } from '../../records/structure/structure';
import {
  alertesStock,
  baseFiches,
  campagnesLivrees,
  creancesParClient,
  libelleMois,
  libelleMoisLong,
  moisGlissants,
  tresorerieMensuelle,
  type FichesTableaux,
  type MoisCalendrier,
} from '../../records/tableaux';
import type { DefinitionDocument } from '../types';

/** "rapport-mensuel-2026-12.pdf" */
export const nomFichierRapport = (m: MoisCalendrier): string => `rapport-mensuel-${m.annee}-${String(m.mois).padStart(2, '0')}.pdf`;

export const titreRapport = (m: MoisCalendrier): string => `Rapport mensuel — ${libelleMoisLong(m)}`;

/** Chart colours on white paper. */
const VERT = '#15803D';
const ROUGE = '#DC2626';
const OR = '#E8A808';
const BLEU = '#1D3F91';

export interface OptionsRapport {
  mois: MoisCalendrier;
  structure: StructureOrganisme;
  fiches: FichesTableaux;
  /** Gives the document's date (today by default). */
  maintenant?: Date;
}

export function construireRapportMensuel({ mois, structure, fiches, maintenant = new Date() }: OptionsRapport): DefinitionDocument {
  const devise = structure.devise;
  const m = (v: number) => texteMontant(v, devise);
  const caisse = baseFiches(fiches.caisse);
  const campagnes = baseFiches(fiches.campagnes);
  const stocks = baseFiches(fiches.stocks);
  const douze = tresorerieMensuelle(module5, caisse.valeurs, moisGlissants(mois, 12));
  const duMois = douze[douze.length - 1]!;
  const creances = creancesParClient(module1, campagnes.valeurs, 10);
  const livrees = campagnesLivrees(campagnes.valeurs, mois);
  const alertes = alertesStock(stocks.valeurs);
  const exemples = [caisse, campagnes, stocks].some((b) => b.exemples) ? ' (données d’exemple)' : '';

  return {
    titre: titreRapport(mois) + exemples,
    reference: `RM-${mois.annee}-${String(mois.mois).padStart(2, '0')}`,
    dateDocument: dateDuJour(maintenant),
    structure,
    orientation: 'portrait',
    typeDocument: 'liste',
    signable: false,
    entetes: ['Mois', 'Encaissements', 'Décaissements', 'Net'],
    alignements: ['left', 'right', 'right', 'right'],
    lignes: [[libelleMoisLong(mois), m(duMois.encaissements), m(duMois.decaissements), m(duMois.net)]],
    sections: [
      {
        titre: 'Trésorerie des 12 derniers mois',
        graphique: {
          categories: douze.map(libelleMois),
          series: [
            { libelle: 'Encaissements', valeurs: douze.map((x) => x.encaissements), couleur: VERT, genre: 'barre' },
            { libelle: 'Décaissements', valeurs: douze.map((x) => -x.decaissements), couleur: ROUGE, genre: 'barre' },
            { libelle: 'Net', valeurs: douze.map((x) => x.net), couleur: OR, genre: 'ligne' },
          ],
        },
        entetes: ['Mois', 'Encaissements', 'Décaissements', 'Net'],
        alignements: ['left', 'right', 'right', 'right'],
        lignes: douze.map((x) => [libelleMois(x), m(x.encaissements), m(x.decaissements), m(x.net)]),
      },
      {
        titre: 'Reste à recouvrer — 10 premiers clients',
        graphique: creances.length
          ? { categories: creances.map((c) => c.client), series: [{ libelle: 'Reste à recouvrer', valeurs: creances.map((c) => c.reste), couleur: BLEU, genre: 'barre' }] }
          : undefined,
        entetes: ['Client', 'Campagnes', 'Reste à recouvrer'],
        alignements: ['left', 'right', 'right'],
        lignes: creances.map((c) => [c.client, String(c.campagnes), m(c.reste)]),
        vide: 'Aucun montant restant dû.',
      },
      {
        titre: `Campagnes livrées en ${libelleMoisLong(mois)}`,
        entetes: ['N° dossier', 'Client', 'Campagne', 'Livraison', 'Total facture'],
        alignements: ['left', 'left', 'left', 'left', 'right'],
        lignes: livrees.map((f) => [
          String(f.numero_dossier ?? ''),
          String(f.nom_client ?? ''),
          String(f.intitule_campagne ?? ''),
          String(f.date_livraison ?? ''),
          m(Number(f.montant_total) || 0),
        ]),
        vide: 'Aucune campagne livrée ce mois-ci.',
      },
      {
        titre: "Supports au seuil d'alerte",
        entetes: ['Code', 'Support', 'Qté en stock', 'Seuil mini'],
        alignements: ['left', 'left', 'right', 'right'],
        lignes: alertes.map((a) => [a.code, a.designation, String(a.quantite), String(a.seuil)]),
        vide: 'Aucun support sous son seuil.',
      },
    ],
  };
}
