// The visuals card: logo, signature and stamp, each imported, switched and previewed; a switch,
// an import and "Retour au manuscrit" store the whole identity as it stands in memory.
import { ChoixFichier } from '../../base/ChoixFichier';
import { structure } from '../../records/structure/etat';
import { enregistrerStructure } from './enregistrement';
import { MESSAGE_RETOUR_MANUSCRIT, retourAuManuscrit } from './identite';
import { importerVisuel, visuelEnCours } from './import-visuel';
import { LIGNES_VISUELS, TYPES_ACCEPTES, type LigneVisuel } from './visuels';

function Ligne({ ligne }: { ligne: LigneVisuel }) {
  const s = structure.value;
  const image = s[ligne.champ];
  const occupe = visuelEnCours.value === ligne.champ;
  return (
    <div class="quorix-param-visuel" data-testid={`ligne-visuel-${ligne.cle}`}>
      <ChoixFichier
        accept={TYPES_ACCEPTES}
        desactive={visuelEnCours.value !== null}
        testIdInput={`import-${ligne.cle}`}
        onFichier={(f) => void importerVisuel(ligne.champ, ligne.drapeau, f)}
      >
        {occupe ? <span class="quorix-rouet" aria-hidden="true" /> : null}
        {occupe ? 'Import en cours…' : ligne.importer}
      </ChoixFichier>
      <label class="quorix-param-case">
        <input
          type="checkbox"
          checked={s[ligne.drapeau]}
          data-testid={`case-${ligne.cle}`}
          onChange={(e) => void enregistrerStructure({ ...structure.value, [ligne.drapeau]: e.currentTarget.checked })}
        />
        {ligne.caseACocher}
      </label>
      {image ? (
        <img class="quorix-param-apercu" src={image} alt={ligne.alternative} style={{ maxHeight: `${ligne.hauteurMax}px`, maxWidth: `${ligne.largeurMax}px` }} />
      ) : null}
    </div>
  );
}

export function CarteVisuels({ id }: { id: string }) {
  return (
    <section id={id} class="quorix-carte quorix-param-carte" aria-labelledby={`${id}-titre`}>
      <h3 id={`${id}-titre`}>Logo, signature et cachet client sur vos documents A4 (UNI-17)</h3>
      {LIGNES_VISUELS.map((l) => (
        <Ligne key={l.cle} ligne={l} />
      ))}
      <button
        type="button"
        class="quorix-bouton"
        onClick={() => void enregistrerStructure(retourAuManuscrit(structure.value), MESSAGE_RETOUR_MANUSCRIT)}
      >
        Retour au manuscrit
      </button>
    </section>
  );
}
