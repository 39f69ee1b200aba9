// Owner initialisation wizard: two steps in one form; the account can be created from either.
import { ListeDeroulante } from '../base/ListeDeroulante';
import { useState } from 'preact/hooks';
import { PAYS, paysParCode } from '../records/champs/pays';
import type { StructureOrganisme } from '../records/structure/structure';
import { NOM_PRODUIT } from '../base/produit';
import { Icone } from '../base/icone';
import { ecrireBrouillon, lireBrouillon, refusAssistant, structureDepuisAssistant, supprimerBrouillon, type BrouillonAssistant } from './assistant';
import { ChampSixChiffres } from './ChampSixChiffres';
import './accounts.css';

export interface ProprietesAssistant {
  onTerminer: (identifiant: string, pin: string, structure: StructureOrganisme) => Promise<void>;
}

type ChampTexte = Exclude<keyof BrouillonAssistant, 'etape'>;

export const MESSAGE_ECHEC_CREATION = 'Création du compte impossible : ';

export function AssistantProprietaire({ onTerminer }: ProprietesAssistant) {
  const [brouillon, setBrouillon] = useState<BrouillonAssistant>(lireBrouillon);
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [occupe, setOccupe] = useState(false);

  const changer = (partiel: Partial<BrouillonAssistant>) => {
    const suivant = { ...brouillon, ...partiel };
    setBrouillon(suivant);
    ecrireBrouillon(suivant);
  };
  const lier = (champ: ChampTexte) => ({
    value: brouillon[champ],
    onInput: (e: Event) => changer({ [champ]: (e.currentTarget as HTMLInputElement).value }),
  });

  async function soumettre(e: Event) {
    e.preventDefault();
    if (occupe) return;
    const refus = refusAssistant(brouillon.identifiant, pin);
    if (refus) {
      setErreur(refus);
      return;
    }
    setErreur('');
    const structure = structureDepuisAssistant(brouillon, paysParCode(brouillon.paysCode));
    setOccupe(true);
    try {
      await onTerminer(brouillon.identifiant.trim(), pin, structure);
      supprimerBrouillon();
    } catch (err) {
      // The wizard and its draft stay; nothing was stored (one transaction).
      setErreur(MESSAGE_ECHEC_CREATION + (err instanceof Error ? err.message : String(err)));
    } finally {
      setOccupe(false);
    }
  }

  const etape = brouillon.etape === 2 ? 2 : 1;
  return (
    <form class="quorix-carte quorix-carte-compte quorix-assistant" onSubmit={soumettre} noValidate aria-labelledby="quorix-assistant-titre">
      <h2 id="quorix-assistant-titre">{NOM_PRODUIT}</h2>
      <p class="quorix-sous-titre">Initialisation de l'appareil maître</p>
      <p class="quorix-etapes" aria-live="polite">
        Étape {etape} sur 2
      </p>

      {etape === 1 ? (
        <div class="quorix-champs">
          <div class="quorix-champ">
            <label for="init-id">Identifiant du Propriétaire *</label>
            <input id="init-id" type="text" autocomplete="username" data-testid="champ-identifiant" {...lier('identifiant')} />
          </div>
          <div class="quorix-champ">
            <label for="init-pin">Code PIN personnel (6 chiffres) *</label>
            <ChampSixChiffres
              id="init-pin"
              type="password"
              autocomplete="new-password"
              data-testid="champ-pin"
              valeur={pin}
              onValeur={setPin}
            />
          </div>
          <div class="quorix-champ">
            <label for="init-pays">Pays et devise (CFA / RDC hors ligne) *</label>
            <ListeDeroulante
              id="init-pays"
              data-testid="champ-pays"
              valeur={brouillon.paysCode}
              options={PAYS.map((p) => ({ valeur: p.code, libelle: `${p.nom} (${p.indicatif} — ${p.deviseAffichee})` }))}
              onChange={(e) => changer({ paysCode: e.currentTarget.value })}
            />
          </div>
        </div>
      ) : (
        <div class="quorix-champs">
          <div class="quorix-rangee">
            <div class="quorix-champ" style={{ flexBasis: '65%' }}>
              <label for="init-org">Nom de votre structure</label>
              <input id="init-org" type="text" autocomplete="organization" {...lier('nomOrganisme')} />
            </div>
            <div class="quorix-champ" style={{ flexBasis: '35%' }}>
              <label for="init-ville">Ville de signature</label>
              <input id="init-ville" type="text" {...lier('villeSignature')} />
            </div>
          </div>
          <div class="quorix-rangee">
            <div class="quorix-champ" style={{ flexBasis: '60%' }}>
              <label for="init-sign">Nom complet du signataire</label>
              <input id="init-sign" type="text" autocomplete="name" {...lier('signataireNom')} />
            </div>
            <div class="quorix-champ" style={{ flexBasis: '40%' }}>
              <label for="init-fonc">Fonction du signataire</label>
              <input id="init-fonc" type="text" {...lier('signataireFonction')} />
            </div>
          </div>
        </div>
      )}

      {erreur && (
        <p class="quorix-error" role="alert">
          {erreur}
        </p>
      )}

      <div class="quorix-actions-compte">
        {etape === 1 ? (
          <button type="button" class="quorix-bouton" disabled={occupe} onClick={() => changer({ etape: 2 })}>
            Configurer ma structure
            <Icone nom="chevron-droite" />
          </button>
        ) : (
          <button type="button" class="quorix-bouton" disabled={occupe} onClick={() => changer({ etape: 1 })}>
            <Icone nom="chevron-gauche" />
            Précédent
          </button>
        )}
        <button type="submit" class="quorix-bouton quorix-bouton-principal" disabled={occupe} aria-busy={occupe} data-testid="bouton-creer-proprietaire">
          {occupe && <span class="quorix-rouet" aria-hidden="true" />}
          Créer le compte et démarrer
        </button>
      </div>
    </form>
  );
}
