// The business at a glance on the home screen: cash in and out per month with the net, what
// clients still owe, campaigns per status and supports running out. Each chart has its numbers
// in a table beside it; a bar, like the matching row's button, opens the list it sums up,
// filtered. Loaded as its own chunk after the first screen (it carries the chart library).
import type { ComponentChildren } from 'preact';
import { useMemo } from 'preact/hooks';
import { module1, module5, type IdModule } from '../catalogue';
import { texteMontant } from '../champs/montants';
import {
  alertesStock,
  baseFiches,
  creancesParClient,
  libelleMois,
  libelleMoisLong,
  moisDeLInstant,
  moisGlissants,
  parStatut,
  rechercheMois,
  tresorerieMensuelle,
} from './donnees';
import { GraphiqueBarres } from './GraphiqueBarres';
import { useDonneesTableaux, type FichesTableaux } from './useDonneesTableaux';
import './tableaux.css';

export interface ReglagesOuverture {
  recherche?: string;
  filtre?: string;
}

export interface ProprietesTableauxAccueil {
  devise: string;
  /** The main device's snapshot on a collaborator device; the local database otherwise. */
  tables?: Readonly<Record<string, unknown>>;
  /** Changes whenever records change (the shell's record counts). */
  version: unknown;
  /** Today (tests). */
  maintenant?: Date;
  /** Opens a module's list with a search or a status filter. */
  onOuvrirListe(moduleId: IdModule, reglages: ReglagesOuverture): void;
}

const MENTION_EXEMPLES = ' — exemples';

function Cadre(p: { testId: string; titre: string; exemples: boolean; children: ComponentChildren; series?: unknown }) {
  return (
    <figure class="quorix-tableau-bord" data-testid={p.testId} data-series={p.series === undefined ? undefined : JSON.stringify(p.series)}>
      <figcaption class="quorix-tableau-bord-titre">
        {p.titre}
        {p.exemples && <span class="quorix-tableau-bord-exemples">{MENTION_EXEMPLES}</span>}
      </figcaption>
      {p.children}
    </figure>
  );
}

function LienLigne(p: { libelle: string; titre: string; onClic: () => void }) {
  return (
    <button type="button" class="quorix-lien-tableau" title={p.titre} onClick={p.onClic}>
      {p.libelle}
    </button>
  );
}

function Contenu({ fiches, p }: { fiches: FichesTableaux; p: ProprietesTableauxAccueil }) {
  const { devise } = p;
  const maintenant = p.maintenant ?? new Date();
  const cleJour = maintenant.toDateString();
  const vue = useMemo(() => {
    const caisse = baseFiches(fiches.caisse);
    const campagnes = baseFiches(fiches.campagnes);
    const stocks = baseFiches(fiches.stocks);
    const mois = moisGlissants(moisDeLInstant(maintenant), 12);
    return {
      caisse,
      campagnes,
      stocks,
      tresorerie: tresorerieMensuelle(module5, caisse.valeurs, mois),
      creances: creancesParClient(module1, campagnes.valeurs, 5),
      statuts: parStatut(module1, campagnes.valeurs),
      alertes: alertesStock(stocks.valeurs),
    };
  }, [fiches, cleJour]);
  const montant = (v: number) => texteMontant(v, devise);
  const optionsStatut = new Set(module1.champs.find((c) => c.cle === 'statut')?.options ?? []);

  const ouvrirMois = (i: number) => {
    const m = vue.tresorerie[i];
    if (m) p.onOuvrirListe('module5', { recherche: rechercheMois(m), filtre: 'TOUS' });
  };
  const ouvrirClient = (i: number) => {
    const c = vue.creances[i];
    if (c) p.onOuvrirListe('module1', { recherche: c.client, filtre: 'TOUS' });
  };
  const ouvrirStatut = (i: number) => {
    const s = vue.statuts[i];
    if (s && optionsStatut.has(s.statut)) p.onOuvrirListe('module1', { recherche: '', filtre: s.statut });
  };

  return (
    <div class="quorix-tableaux-grille">
      <Cadre
        testId="graphique-tresorerie"
        titre="Trésorerie des 12 derniers mois"
        exemples={vue.caisse.exemples}
        series={{
          encaissements: vue.tresorerie.map((m) => m.encaissements),
          decaissements: vue.tresorerie.map((m) => m.decaissements),
          net: vue.tresorerie.map((m) => m.net),
        }}
      >
        <GraphiqueBarres
          categories={vue.tresorerie.map(libelleMois)}
          series={[
            { libelle: 'Encaissements', valeurs: vue.tresorerie.map((m) => m.encaissements), couleur: '--quorix-status-green', genre: 'barre' },
            { libelle: 'Décaissements', valeurs: vue.tresorerie.map((m) => -m.decaissements), couleur: '--quorix-status-red', genre: 'barre' },
            { libelle: 'Net', valeurs: vue.tresorerie.map((m) => m.net), couleur: '--quorix-gold', genre: 'ligne' },
          ]}
          onClic={ouvrirMois}
        />
        <p class="quorix-legende">
          <span class="quorix-pastille quorix-pastille-entree" /> Encaissements <span class="quorix-pastille quorix-pastille-sortie" /> Décaissements (sous l'axe){' '}
          <span class="quorix-pastille quorix-pastille-net" /> Net
        </p>
        <div class="quorix-tableau-defilant">
          <table class="quorix-table-chiffres">
            <caption>Encaissements, décaissements et net par mois (caisse)</caption>
            <thead>
              <tr>
                <th scope="col">Mois</th>
                <th scope="col">Encaissements</th>
                <th scope="col">Décaissements</th>
                <th scope="col">Net</th>
              </tr>
            </thead>
            <tbody>
              {vue.tresorerie.map((m, i) => (
                <tr key={`${m.annee}-${m.mois}`}>
                  <th scope="row">
                    <LienLigne libelle={libelleMois(m)} titre={`Ouvrir la caisse de ${libelleMoisLong(m)}`} onClic={() => ouvrirMois(i)} />
                  </th>
                  <td>{montant(m.encaissements)}</td>
                  <td>{montant(m.decaissements)}</td>
                  <td class={m.net < 0 ? 'quorix-negatif' : undefined}>{montant(m.net)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </Cadre>

      <Cadre testId="graphique-creances" titre="Reste à recouvrer : 5 premiers clients" exemples={vue.campagnes.exemples} series={{ reste: vue.creances.map((c) => c.reste) }}>
        {vue.creances.length === 0 ? (
          <p class="quorix-tableau-vide">Aucun montant restant dû.</p>
        ) : (
          <GraphiqueBarres
            categories={vue.creances.map((c) => c.client)}
            series={[{ libelle: 'Reste à recouvrer', valeurs: vue.creances.map((c) => c.reste), couleur: '--quorix-accent', genre: 'barre' }]}
            onClic={ouvrirClient}
          />
        )}
        <table class="quorix-table-chiffres">
          <caption>Montant restant dû par client (campagnes)</caption>
          <thead>
            <tr>
              <th scope="col">Client</th>
              <th scope="col">Campagnes</th>
              <th scope="col">Reste à recouvrer</th>
            </tr>
          </thead>
          <tbody>
            {vue.creances.map((c, i) => (
              <tr key={c.client}>
                <th scope="row">
                  <LienLigne libelle={c.client} titre={`Ouvrir les campagnes de ${c.client}`} onClic={() => ouvrirClient(i)} />
                </th>
                <td>{c.campagnes}</td>
                <td>{montant(c.reste)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </Cadre>

      <Cadre testId="graphique-statuts" titre="Campagnes par état" exemples={vue.campagnes.exemples} series={{ nombre: vue.statuts.map((s) => s.nombre) }}>
        <GraphiqueBarres
          categories={vue.statuts.map((s) => s.statut)}
          series={[{ libelle: 'Campagnes', valeurs: vue.statuts.map((s) => s.nombre), couleur: '--quorix-status-blue', genre: 'barre' }]}
          formatAxe={(v) => (Number.isInteger(v) ? String(v) : '')}
          onClic={ouvrirStatut}
        />
        <table class="quorix-table-chiffres">
          <caption>Nombre de campagnes par état</caption>
          <thead>
            <tr>
              <th scope="col">État campagne</th>
              <th scope="col">Campagnes</th>
            </tr>
          </thead>
          <tbody>
            {vue.statuts.map((s, i) => (
              <tr key={s.statut}>
                <th scope="row">
                  {optionsStatut.has(s.statut) ? (
                    <LienLigne libelle={s.statut} titre={`Ouvrir les campagnes « ${s.statut} »`} onClic={() => ouvrirStatut(i)} />
                  ) : (
                    s.statut
                  )}
                </th>
                <td>{s.nombre}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </Cadre>

      <Cadre testId="alertes-stock" titre="Supports au seuil d'alerte" exemples={vue.stocks.exemples}>
        {vue.alertes.length === 0 && <p class="quorix-tableau-vide">Aucun support sous son seuil.</p>}
        <div class="quorix-tableau-defilant" hidden={vue.alertes.length === 0}>
          <table class="quorix-table-chiffres">
            <caption>Supports dont la quantité en stock est au plus le seuil mini</caption>
            <thead>
              <tr>
                <th scope="col">Support</th>
                <th scope="col">Qté en stock</th>
                <th scope="col">Seuil mini</th>
              </tr>
            </thead>
            <tbody>
              {vue.alertes.map((a) => (
                <tr key={a.code + a.designation}>
                  <th scope="row">
                    <LienLigne
                      libelle={a.designation || a.code}
                      titre={`Ouvrir le support ${a.code}`}
                      onClic={() => p.onOuvrirListe('module3', { recherche: a.code || a.designation, filtre: 'TOUS' })}
                    />
                  </th>
                  <td class={a.quantite <= 0 ? 'quorix-negatif' : undefined}>{a.quantite}</td>
                  <td>{a.seuil}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </Cadre>
    </div>
  );
}

export function TableauxAccueil(p: ProprietesTableauxAccueil) {
  const fiches = useDonneesTableaux(p.tables, p.version);
  return (
    <section class="quorix-tableaux" aria-labelledby="quorix-tableaux-titre" data-testid="tableaux-accueil" aria-busy={fiches === null}>
      <h3 id="quorix-tableaux-titre" class="quorix-accueil-sous-titre">
        L'activité en un coup d'œil
      </h3>
      {fiches === null ? <p class="quorix-tableau-vide">Chargement des graphiques…</p> : <Contenu fiches={fiches} p={p} />}
    </section>
  );
}
