// The lines of a campaign in its form: one row a line (designation, quantity, unit price, amount),
// added and removed, the agency's tax switched on or off, and the totals. A campaign of one line
// and no tax keeps that line in its own fields until the user details it.
import { useState } from 'preact/hooks';
import type { TaxeCampagne } from '../catalogue/campagnes';
import type { ValeursFiche } from '../catalogue/types';
import { lireNombreSaisi, type GenreNombre } from '../champs/lecture-nombre';
import { texteMontant, texteSaisieNombre } from '../champs/montants';
import { totauxLignes } from '../catalogue/campagnes';
import { avecLignes, ligneDesChamps, lignesSaisies, ligneVide, taxeSaisie, type LigneSaisie } from './lignes';
import './lignes.css';

export interface ProprietesEditeurLignes {
  valeurs: ValeursFiche;
  devise?: string;
  /** The tax the agency bills (offered when the campaign has none), or null. */
  taxeAgence: TaxeCampagne | null;
  erreur?: string;
  onChanger(valeurs: ValeursFiche): void;
}

const chiffre = (v: number | ''): number => (v === '' ? 0 : v);
const texteTaux = (t: TaxeCampagne) => `${t.libelle} ${String(t.taux).replace('.', ',')} %`;

/**
 * A number cell, read by the one number reader: the text as typed while focused, the number in
 * full otherwise; an entry the reader refuses stays as typed with its reason, and its row cannot
 * be saved (its value is empty until it reads).
 */
function Nombre(p: { id: string; libelle: string; genre: GenreNombre; valeur: number | ''; onValeur(v: number | ''): void }) {
  const [focus, setFocus] = useState(false);
  const [brut, setBrut] = useState('');
  const lu = brut.trim() === '' ? null : lireNombreSaisi(brut, p.genre);
  const refus = lu && !lu.ok ? lu.message : '';
  const affiche = (focus && (brut !== '' || p.valeur === '')) || refus ? brut : texteSaisieNombre(p.valeur, 'montant', focus);
  return (
    <>
      <input
        id={p.id}
        data-testid={p.id}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        aria-label={p.libelle}
        aria-invalid={refus ? 'true' : undefined}
        aria-describedby={refus ? `${p.id}-erreur` : undefined}
        class={refus ? 'quorix-invalide' : undefined}
        value={affiche}
        onFocus={() => {
          setFocus(true);
          setBrut('');
        }}
        onBlur={() => setFocus(false)}
        onInput={(e) => {
          const texte = e.currentTarget.value;
          setBrut(texte);
          const r = lireNombreSaisi(texte, p.genre);
          p.onValeur(r.ok ? r.valeur : '');
        }}
      />
      {refus && !focus && (
        <div id={`${p.id}-erreur`} class="quorix-form-erreur" data-testid={`${p.id}-erreur`}>
          {refus}.
        </div>
      )}
    </>
  );
}

export function EditeurLignes(p: ProprietesEditeurLignes) {
  const lignes = lignesSaisies(p.valeurs);
  const taxe = taxeSaisie(p.valeurs);
  const changer = (nouvelles: readonly LigneSaisie[], t: TaxeCampagne | null) => p.onChanger(avecLignes(p.valeurs, nouvelles, t));
  const taxeOfferte = taxe ?? p.taxeAgence;
  const caseTaxe = taxeOfferte && (
    <label class="quorix-lignes-taxe">
      <input
        type="checkbox"
        data-testid="taxe-campagne"
        checked={taxe !== null}
        onChange={(e) => changer(lignes ?? [ligneDesChamps(p.valeurs)], e.currentTarget.checked ? taxeOfferte : null)}
      />
      {`${texteTaux(taxeOfferte)} ajoutée aux prix (hors taxe)`}
    </label>
  );

  if (!lignes) {
    return (
      <fieldset class="quorix-lignes" data-testid="editeur-lignes">
        <legend>Lignes du devis et de la facture</legend>
        <p class="quorix-lignes-note">Une seule ligne : « Unités / Mois » × « Prix unitaire ».</p>
        <div class="quorix-lignes-actions">
          <button type="button" class="quorix-bouton" data-testid="detailler-lignes" onClick={() => changer([ligneDesChamps(p.valeurs), ligneVide()], taxe)}>
            Détailler en plusieurs lignes
          </button>
          {caseTaxe}
        </div>
      </fieldset>
    );
  }

  const totaux = totauxLignes(
    lignes.map((l) => ({ designation: l.designation, quantite: chiffre(l.quantite), prix_unitaire: chiffre(l.prix_unitaire) })),
    taxe,
  );
  const remplacer = (i: number, l: LigneSaisie) => changer(lignes.map((x, j) => (j === i ? l : x)), taxe);
  const ht = taxe ? ' HT' : '';
  return (
    <fieldset class="quorix-lignes" data-testid="editeur-lignes" aria-describedby={p.erreur ? 'erreur-lignes' : undefined}>
      <legend>Lignes du devis et de la facture</legend>
      <table class="quorix-lignes-table">
        <thead>
          <tr>
            <th scope="col">Désignation</th>
            <th scope="col">Qté</th>
            <th scope="col">{`Prix unitaire${ht}`}</th>
            <th scope="col">{`Montant${ht}`}</th>
            <th scope="col">
              <span class="quorix-texte-masque">Retirer</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {lignes.map((l, i) => (
            <tr key={i}>
              <td>
                <input
                  type="text"
                  data-testid={`ligne-designation-${i}`}
                  aria-label={`Désignation, ligne ${i + 1}`}
                  value={l.designation}
                  onInput={(e) => remplacer(i, { ...l, designation: e.currentTarget.value })}
                />
              </td>
              <td>
                <Nombre id={`ligne-quantite-${i}`} libelle={`Quantité, ligne ${i + 1}`} genre="nombre" valeur={l.quantite} onValeur={(v) => remplacer(i, { ...l, quantite: v })} />
              </td>
              <td>
                <Nombre id={`ligne-prix-${i}`} libelle={`Prix unitaire, ligne ${i + 1}`} genre="montant" valeur={l.prix_unitaire} onValeur={(v) => remplacer(i, { ...l, prix_unitaire: v })} />
              </td>
              <td class="quorix-lignes-montant">{texteMontant(chiffre(l.quantite) * chiffre(l.prix_unitaire), p.devise)}</td>
              <td>
                <button
                  type="button"
                  class="quorix-bouton quorix-bouton-compact"
                  data-testid={`retirer-ligne-${i}`}
                  aria-label={`Retirer la ligne ${i + 1}`}
                  disabled={lignes.length === 1}
                  onClick={() => changer(lignes.filter((_x, j) => j !== i), taxe)}
                >
                  ×
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <div class="quorix-lignes-actions">
        <button type="button" class="quorix-bouton" data-testid="ajouter-ligne" onClick={() => changer([...lignes, ligneVide()], taxe)}>
          Ajouter une ligne
        </button>
        {caseTaxe}
      </div>
      <p class="quorix-lignes-totaux" data-testid="totaux-lignes">
        {taxe
          ? `Total HT ${texteMontant(totaux.ht, p.devise)} · ${texteTaux(taxe)} ${texteMontant(totaux.taxe!.montant, p.devise)} · Total TTC ${texteMontant(totaux.ttc, p.devise)}`
          : `Total ${texteMontant(totaux.ttc, p.devise)}`}
      </p>
      {p.erreur && (
        <div id="erreur-lignes" class="quorix-form-erreur" data-testid="erreur-lignes_devis">
          {p.erreur}
        </div>
      )}
    </fieldset>
  );
}
