// The quotes and invoices card: what those documents state besides the header (the agency's
// contact, registration numbers and payment details, payment terms), how long a quote holds, and
// the tax the agency bills when it is subject to one. Keystrokes change the identity in memory
// like the identity card; "Enregistrer" stores it once the two numbers read right.
import { useState } from 'preact/hooks';
import { structure } from '../../records/structure/etat';
import { ERREUR_TAUX, ERREUR_VALIDITE, lireNombreSaisi, MESSAGE_DEVIS_ENREGISTRE } from './devis';
import { lireTaux, lireValidite } from '../../records/structure/commercial';
import type { StructureOrganisme } from '../../records/structure/structure';
import { messageParametres } from '../../base/message-parametres';
import { enregistrerStructure } from './enregistrement';


type ChampTexte = 'coordonneesAgence' | 'rccm' | 'niu' | 'coordonneesBancaires' | 'numerosMobileMoney' | 'conditionsPaiement' | 'libelleTva';

function modifier<K extends keyof StructureOrganisme>(cle: K, valeur: StructureOrganisme[K]): void {
  structure.value = { ...structure.value, [cle]: valeur };
}

function Texte({ cle, libelle, lignes }: { cle: ChampTexte; libelle: string; lignes?: number }) {
  const id = `param-${cle}`;
  const valeur = structure.value[cle] ?? '';
  return (
    <div class={'quorix-champ' + (lignes ? ' quorix-param-large' : '')}>
      <label for={id}>{libelle}</label>
      {lignes ? (
        <textarea id={id} rows={lignes} data-testid={id} value={valeur} onInput={(e) => modifier(cle, e.currentTarget.value)} />
      ) : (
        <input id={id} type="text" data-testid={id} value={valeur} onInput={(e) => modifier(cle, e.currentTarget.value)} />
      )}
    </div>
  );
}

/** A number field keeping what was typed; the identity takes the value only when it reads right. */
function Nombre(p: { id: string; libelle: string; texte: string; erreur: string | null; onTexte(t: string): void }) {
  return (
    <div class="quorix-champ">
      <label for={p.id}>{p.libelle}</label>
      <input
        id={p.id}
        type="text"
        inputMode="decimal"
        data-testid={p.id}
        value={p.texte}
        aria-invalid={p.erreur ? 'true' : undefined}
        aria-describedby={p.erreur ? `${p.id}-erreur` : undefined}
        onInput={(e) => p.onTexte(e.currentTarget.value)}
      />
      {p.erreur && (
        <div id={`${p.id}-erreur`} class="quorix-form-erreur">
          {p.erreur}
        </div>
      )}
    </div>
  );
}

const enTexte = (n: number) => String(n).replace('.', ',');

export function CarteDevis({ id }: { id: string }) {
  const s = structure.value;
  const [validite, setValidite] = useState(() => enTexte(s.validiteDevisJours));
  const [taux, setTaux] = useState(() => enTexte(s.tauxTva));
  const erreurValidite = lireValidite(lireNombreSaisi(validite)) === null ? ERREUR_VALIDITE : null;
  const erreurTaux = s.assujettiTva && lireTaux(lireNombreSaisi(taux)) === null ? ERREUR_TAUX : null;

  return (
    <form
      id={id}
      class="quorix-carte quorix-param-carte"
      aria-labelledby={`${id}-titre`}
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        const erreur = erreurValidite ?? erreurTaux;
        if (erreur) {
          messageParametres.value = erreur;
          return;
        }
        void enregistrerStructure(structure.value, MESSAGE_DEVIS_ENREGISTRE);
      }}
    >
      <h3 id={`${id}-titre`}>Devis et factures</h3>
      <div class="quorix-param-grille">
        <Texte cle="coordonneesAgence" libelle="Adresse et téléphone de l'agence" lignes={2} />
        <Texte cle="rccm" libelle="RCCM" />
        <Texte cle="niu" libelle="NIU" />
        <Texte cle="coordonneesBancaires" libelle="Coordonnées bancaires (banque, compte, RIB)" lignes={2} />
        <Texte cle="numerosMobileMoney" libelle="Numéros Mobile Money (un par ligne)" lignes={2} />
        <Texte cle="conditionsPaiement" libelle="Conditions de paiement" lignes={2} />
        <Nombre
          id="param-validiteDevisJours"
          libelle="Validité des devis (jours)"
          texte={validite}
          erreur={erreurValidite}
          onTexte={(t) => {
            setValidite(t);
            const n = lireValidite(lireNombreSaisi(t));
            if (n !== null) modifier('validiteDevisJours', n);
          }}
        />
        <label class="quorix-param-case quorix-param-large">
          <input type="checkbox" data-testid="param-assujettiTva" checked={s.assujettiTva} onChange={(e) => modifier('assujettiTva', e.currentTarget.checked)} />
          Agence assujettie à la TVA (ajoutée aux prix des nouvelles campagnes)
        </label>
        {s.assujettiTva && (
          <>
            <Nombre
              id="param-tauxTva"
              libelle="Taux (%)"
              texte={taux}
              erreur={erreurTaux}
              onTexte={(t) => {
                setTaux(t);
                const n = lireTaux(lireNombreSaisi(t));
                if (n !== null) modifier('tauxTva', n);
              }}
            />
            <Texte cle="libelleTva" libelle="Libellé de la taxe" />
          </>
        )}
      </div>
      <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="btn-sauver-devis">
        Enregistrer devis et factures
      </button>
    </form>
  );
}
