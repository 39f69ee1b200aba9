// Giving a campaign its quote or invoice number on the main device: read the campaign, the
// register and the other campaigns, then write the numbered campaign (a new version, journalled,
// published to collaborators like any change) and the register, in one database batch. Two
// clicks, two windows or a click and a synchronisation can never give one number twice.
import { module1 } from '../../records/catalogue';
import { dateDuJour } from '../../records/dates/conversions';
import { estampillerFiche, lireEtEcrire, type DemandeJournal, type EcritureFiche, type FicheModule, type LectureLot, type TableModule } from '../../records/db';
import {
  avecNumero,
  CLE_REGISTRE_NUMEROS,
  CLE_VALIDITE_DEVIS,
  CLES_NUMERO,
  dateApres,
  normaliserRegistre,
  numeroDe,
  numeroEnregistre,
  prochainNumero,
  type GenreCommercial,
  type RegistreNumeros,
} from './numerotation';

export const TABLE_CAMPAGNES = module1.table as TableModule;
export const ACTION_NUMEROTATION = 'NUMEROTATION_DOCUMENT';

export class ErreurEmission extends Error {
  override name = 'ErreurEmission';
}

export interface OptionsEmission {
  utilisateur: string;
  /** The workspace's own write (it shows the campaign itself, the "data changed" signal leaves it out). */
  origine?: 'espace';
  /** Days a quote stays valid from its first issue. */
  validiteJours: number;
  maintenant?: Date;
}

async function lireRegistre(l: LectureLot): Promise<RegistreNumeros> {
  return normaliserRegistre((await l.entree<{ valeur: unknown }>('meta', CLE_REGISTRE_NUMEROS))?.valeur);
}

/** The campaign numbered: its number (the one it had in the register, else the next), dates, no pending request. */
function numeroter(
  fiche: FicheModule,
  genre: GenreCommercial,
  registre: RegistreNumeros,
  toutes: readonly FicheModule[],
  o: OptionsEmission,
  maintenant: Date,
): { fiche: FicheModule; numero: string } {
  const cles = CLES_NUMERO[genre];
  const numero = numeroEnregistre(registre, genre, fiche.id) ?? prochainNumero(genre, maintenant.getFullYear(), registre, toutes);
  const ajouts: Record<string, unknown> = { [cles.numero]: numero, [cles.date]: dateDuJour(maintenant) };
  if (genre === 'devis') ajouts[CLE_VALIDITE_DEVIS] = dateApres(maintenant, o.validiteJours);
  // A new version under a new operation (none given: the stamping draws one).
  const numerotee = estampillerFiche(fiche, { ...ajouts, id: fiche.id }, maintenant.toISOString(), fiche.est_formation === true);
  delete numerotee[cles.demande];
  return { fiche: numerotee, numero };
}

function journal(o: OptionsEmission, fiche: FicheModule, numero: string): DemandeJournal {
  return { utilisateur: o.utilisateur, action: ACTION_NUMEROTATION, cible: `${TABLE_CAMPAGNES}:${fiche.id}`, details: `numero=${numero};version=${fiche.version_enregistrement}` };
}

/**
 * The campaign with its number of this kind: unchanged when it has one, else numbered and stored.
 * Rejects with ErreurEmission when the campaign is gone or a practice record.
 */
export function attribuerNumero(genre: GenreCommercial, id: string, o: OptionsEmission): Promise<FicheModule> {
  const maintenant = o.maintenant ?? new Date();
  return lireEtEcrire([TABLE_CAMPAGNES, 'meta'], async (l) => {
    const fiche = await l.fiche(TABLE_CAMPAGNES, id);
    if (!fiche) throw new ErreurEmission('Campagne introuvable : elle a peut-être été supprimée entre-temps.');
    if (numeroDe(fiche, genre)) return { resultat: fiche };
    if (fiche.est_formation === true) throw new ErreurEmission('Une fiche de formation ne reçoit pas de numéro.');
    const registre = await lireRegistre(l);
    const n = numeroter(fiche, genre, registre, await l.fiches(TABLE_CAMPAGNES), o, maintenant);
    return {
      ecrire: [{ table: TABLE_CAMPAGNES, fiche: n.fiche }],
      entrees: [{ store: 'meta', entree: { cle: CLE_REGISTRE_NUMEROS, valeur: avecNumero(registre, n.numero, id) } }],
      journal: [journal(o, n.fiche, n.numero)],
      origine: o.origine,
      resultat: n.fiche,
    };
  });
}

/**
 * Gives their numbers to the campaigns whose phones asked for one (in the order they asked), in
 * one batch. `ids`: only these campaigns may hold a new request (those a change just touched);
 * every campaign otherwise. Answers how many were numbered; nothing asked, nothing written.
 */
export function attribuerNumerosDemandes(o: OptionsEmission, ids?: ReadonlySet<string>): Promise<number> {
  const maintenant = o.maintenant ?? new Date();
  return lireEtEcrire([TABLE_CAMPAGNES, 'meta'], async (l) => {
    const candidates = ids ? (await Promise.all([...ids].map((id) => l.fiche(TABLE_CAMPAGNES, id)))).filter((f): f is FicheModule => f !== undefined) : await l.fiches(TABLE_CAMPAGNES);
    const demandes: { fiche: FicheModule; genre: GenreCommercial; quand: string }[] = [];
    for (const fiche of candidates) {
      if (fiche.est_formation === true) continue;
      for (const genre of ['devis', 'facture'] as const) {
        const quand = fiche[CLES_NUMERO[genre].demande];
        if (typeof quand === 'string' && quand !== '' && !numeroDe(fiche, genre)) demandes.push({ fiche, genre, quand });
      }
    }
    if (demandes.length === 0) return { resultat: 0 };
    // Asked campaigns found: now every campaign counts for the next numbers.
    const toutes = ids ? await l.fiches(TABLE_CAMPAGNES) : candidates;
    demandes.sort((a, b) => a.quand.localeCompare(b.quand));
    let registre = await lireRegistre(l);
    const courantes = new Map<string, FicheModule>();
    const entrees: DemandeJournal[] = [];
    let vues = [...toutes];
    for (const d of demandes) {
      const avant = courantes.get(d.fiche.id) ?? d.fiche;
      const n = numeroter(avant, d.genre, registre, vues, o, maintenant);
      registre = avecNumero(registre, n.numero, d.fiche.id);
      courantes.set(d.fiche.id, n.fiche);
      vues = vues.map((f) => (f.id === d.fiche.id ? n.fiche : f));
      entrees.push(journal(o, n.fiche, n.numero));
    }
    const ecrire: EcritureFiche[] = [...courantes.values()].map((fiche) => ({ table: TABLE_CAMPAGNES, fiche }));
    return {
      ecrire,
      entrees: [{ store: 'meta', entree: { cle: CLE_REGISTRE_NUMEROS, valeur: registre } }],
      journal: entrees,
      resultat: demandes.length,
    };
  });
}
