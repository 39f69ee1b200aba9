// The identity card: every keystroke changes the identity in memory (other screens follow at
// once); "Enregistrer l'identité" stores it. Nothing is validated, as agreed for this form.
import { ListeDeroulante } from '../../base/ListeDeroulante';
import { structure } from '../../records/structure/etat';
import type { StructureOrganisme } from '../../records/structure/structure';
import { enregistrerStructure } from './enregistrement';
import { OPTIONS_PAYS, choisirPays } from './identite';

type ChampTexte = 'nomOrganisme' | 'villeSignature' | 'signataireFonction' | 'signataireNom';

function modifier(cle: keyof StructureOrganisme, valeur: string): void {
  structure.value = { ...structure.value, [cle]: valeur };
}

function Texte({ cle, libelle, testid }: { cle: ChampTexte; libelle: string; testid?: string }) {
  const id = `param-${cle}`;
  return (
    <div class="quorix-champ">
      <label for={id}>{libelle}</label>
      <input id={id} type="text" value={structure.value[cle]} data-testid={testid} onInput={(e) => modifier(cle, e.currentTarget.value)} />
    </div>
  );
}

export function CarteIdentite({ id }: { id: string }) {
  const s = structure.value;
  return (
    <form
      id={id}
      class="quorix-carte quorix-param-carte"
      aria-labelledby={`${id}-titre`}
      onSubmit={(e) => {
        e.preventDefault();
        void enregistrerStructure(structure.value);
      }}
    >
      <h3 id={`${id}-titre`}>Identité de votre entreprise et documents A4</h3>
      <div class="quorix-param-grille">
        <Texte cle="nomOrganisme" libelle="Entreprise *" testid="param-nom-org" />
        <div class="quorix-champ">
          <label for="param-pays">Pays & devise</label>
          <ListeDeroulante
            id="param-pays"
            data-testid="param-pays"
            valeur={s.paysCode}
            options={OPTIONS_PAYS.map((o) => ({ valeur: o.code, libelle: o.libelle }))}
            onChange={(e) => (structure.value = choisirPays(structure.value, e.currentTarget.value))}
          />
        </div>
        <Texte cle="villeSignature" libelle="Ville signature" />
        <Texte cle="signataireFonction" libelle="Fonction" />
        <Texte cle="signataireNom" libelle="Signataire" />
        <div class="quorix-champ quorix-param-large">
          <label for="param-mentions">Mentions en-tête A4</label>
          <textarea id="param-mentions" rows={3} data-testid="param-mentions" value={s.mentionsDroite} onInput={(e) => modifier('mentionsDroite', e.currentTarget.value)} />
        </div>
      </div>
      <button type="submit" class="quorix-bouton quorix-bouton-principal" data-testid="btn-sauver-structure">
        Enregistrer l'identité
      </button>
    </form>
  );
}
