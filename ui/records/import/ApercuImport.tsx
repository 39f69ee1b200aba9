// The import preview dialog: everything the import will do, before it does it. Which sheet and
// which header row, each file column's field (columns no field knows named and choosable),
// required fields without a column, the first rows as they will be written, every row that
// cannot be read and why, records already there to update or leave; then the good rows or none.
import type { DefinitionModule } from '../catalogue/types';
import { ecritureNombre } from '../champs/lecture-nombre';
import { Modale } from '../../base/Modale';
import { champCode, planifierImport } from './apercu';
import type { EtatApercuImport, ImportEspace } from './useImport';
import './import.css';

/** Rows of the file shown as they will be written. */
const LIGNES_MONTREES = 8;
/** Error lines listed; the rest are counted. */
const ERREURS_MONTREES = 50;

export interface ProprietesApercuImport {
  module: DefinitionModule;
  etat: EtatApercuImport;
  actions: ImportEspace;
  devise?: string;
}

function texteValeur(module: DefinitionModule, cle: string, valeur: unknown, devise: string): string {
  if (valeur === undefined || valeur === null) return '';
  const champ = module.champs.find((c) => c.cle === cle);
  if (typeof valeur === 'number') return champ?.type === 'montant' ? `${ecritureNombre(valeur, '\u00a0')} ${devise}` : ecritureNombre(valeur, '\u00a0');
  return String(valeur);
}

export function ApercuImport({ module, etat, actions, devise = 'FCFA' }: ProprietesApercuImport) {
  const { apercu, source, titresLignes } = etat;
  const plan = apercu ? planifierImport(module, apercu, etat.choix) : null;
  const erreurs = apercu ? apercu.lignes.flatMap((l) => l.erreurs) : [];
  const dejaPresentes = apercu ? apercu.lignes.filter((l) => l.existante && l.erreurs.length === 0).length : 0;
  const colonnesImportees = apercu ? apercu.colonnes.filter((c) => c.cle !== null) : [];
  const aEcrire = plan?.fiches.length ?? 0;
  const champs = module.champs.filter((c) => c.type !== 'calcule');

  return (
    <Modale etiquette="Aperçu de l'import" testId="apercu-import" classe="quorix-apercu-import" onFermer={actions.annuler} occupe={etat.occupe}>
      <h2>Aperçu de l'import — {etat.nomFichier}</h2>
      <p>Rien n'est encore écrit : vérifiez ce que le fichier donnera, puis importez les lignes valides ou annulez.</p>
      {source.note && <p data-testid="apercu-encodage">{source.note}</p>}

      {source.feuilles.length > 1 && (
        <label class="quorix-apercu-choix">
          Feuille
          <select data-testid="apercu-feuille" value={String(etat.feuille)} disabled={etat.occupe} onChange={(e) => actions.choisirFeuille(Number(e.currentTarget.value))}>
            {source.feuilles.map((f, i) => (
              <option key={i} value={String(i)}>
                {f.nom + (f.cachee ? ' (masquée)' : '')}
              </option>
            ))}
          </select>
        </label>
      )}

      {etat.occupe && <p role="status">Lecture en cours…</p>}

      {apercu && titresLignes && titresLignes.length > 1 && (
        <label class="quorix-apercu-choix">
          Ligne des titres
          <select data-testid="apercu-ligne-titres" value={String(apercu.ligneEntete)} onChange={(e) => actions.choisirEntete(Number(e.currentTarget.value))}>
            {titresLignes.map((titres, i) => (
              <option key={i} value={String(i)}>
                {`Ligne ${i + 1} : ${titres.filter((t) => t !== '').slice(0, 4).join(', ').slice(0, 60) || '(vide)'}`}
              </option>
            ))}
          </select>
        </label>
      )}

      {etat.probleme && (
        <p role="alert" class="quorix-apercu-alerte" data-testid="apercu-probleme">
          {etat.probleme}
        </p>
      )}

      {apercu && (
        <>
          <h3>Colonnes du fichier</h3>
          <div class="quorix-apercu-table">
            <table data-testid="apercu-colonnes">
              <thead>
                <tr>
                  <th scope="col">Colonne du fichier</th>
                  <th scope="col">Champ rempli</th>
                </tr>
              </thead>
              <tbody>
                {apercu.colonnes
                  .filter((c) => c.titre !== '' || c.cle !== null)
                  .map((c) => (
                    <tr key={c.index}>
                      <td>{c.titre || `(colonne ${c.index + 1} sans titre)`}</td>
                      <td>
                        <select
                          aria-label={`Champ de la colonne ${c.titre || c.index + 1}`}
                          data-testid={`apercu-colonne-${c.index}`}
                          value={c.cle ?? ''}
                          onChange={(e) => actions.associer(c.index, e.currentTarget.value || null)}
                        >
                          <option value="">— non importée —</option>
                          {champs.map((champ) => (
                            <option key={champ.cle} value={champ.cle}>
                              {champ.libelle}
                            </option>
                          ))}
                        </select>
                      </td>
                    </tr>
                  ))}
              </tbody>
            </table>
          </div>
          {apercu.nonReconnues.length > 0 && (
            <p data-testid="apercu-non-reconnues">
              Colonnes non reconnues, non importées : {apercu.nonReconnues.map((t) => `« ${t} »`).join(', ')}. Choisissez leur champ ci-dessus pour les importer.
            </p>
          )}
          {apercu.obligatoiresSansColonne.length > 0 && (
            <p class="quorix-apercu-alerte" data-testid="apercu-obligatoires">
              Champs obligatoires sans colonne : {apercu.obligatoiresSansColonne.join(', ')}. Les fiches importées les auront vides.
            </p>
          )}

          <p data-testid="apercu-resume">
            {`${apercu.lignes.length} ligne(s) lue(s) : ${aEcrire} à écrire, ${plan!.enErreur} en erreur (non importée(s)), ${dejaPresentes} déjà présente(s).`}
          </p>

          {dejaPresentes > 0 && (
            <fieldset data-testid="apercu-existantes">
              <legend>{`${dejaPresentes} fiche(s) déjà présentes (même ${champCode(module)?.libelle ?? 'code'})`}</legend>
              <label>
                <input type="radio" name="apercu-existantes" checked={etat.choix === 'laisser'} onChange={() => actions.choisirExistantes('laisser')} />
                Les laisser telles quelles
              </label>
              <label>
                <input
                  type="radio"
                  name="apercu-existantes"
                  data-testid="apercu-mettre-a-jour"
                  checked={etat.choix === 'mettre-a-jour'}
                  onChange={() => actions.choisirExistantes('mettre-a-jour')}
                />
                Les mettre à jour avec le fichier
              </label>
            </fieldset>
          )}

          {colonnesImportees.length > 0 && apercu.lignes.length > 0 && (
            <>
              <h3>Premières lignes telles qu'elles seront écrites</h3>
              <div class="quorix-apercu-table">
                <table data-testid="apercu-lignes">
                  <thead>
                    <tr>
                      <th scope="col">Ligne</th>
                      {colonnesImportees.map((c) => (
                        <th scope="col" key={c.index}>
                          {module.champs.find((x) => x.cle === c.cle)?.libelle ?? c.cle}
                        </th>
                      ))}
                      <th scope="col">État</th>
                    </tr>
                  </thead>
                  <tbody>
                    {apercu.lignes.slice(0, LIGNES_MONTREES).map((l) => (
                      <tr key={l.numero}>
                        <td>{l.numero}</td>
                        {colonnesImportees.map((c) => (
                          <td key={c.index}>{texteValeur(module, c.cle!, l.valeurs[c.cle!], devise)}</td>
                        ))}
                        <td>{l.erreurs.length > 0 ? 'en erreur' : l.existante ? 'déjà présente' : 'nouvelle'}</td>
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
            </>
          )}

          {erreurs.length > 0 && (
            <>
              <h3>Lignes en erreur (non importées)</h3>
              <ul class="quorix-apercu-erreurs" data-testid="apercu-erreurs">
                {erreurs.slice(0, ERREURS_MONTREES).map((m, i) => (
                  <li key={i}>{m}</li>
                ))}
                {erreurs.length > ERREURS_MONTREES && <li>{`… et ${erreurs.length - ERREURS_MONTREES} autre(s)`}</li>}
              </ul>
            </>
          )}
        </>
      )}

      <div class="quorix-espace-modale-actions">
        <button type="button" class="quorix-bouton" onClick={actions.annuler} disabled={etat.occupe} data-focus-initial>
          Annuler
        </button>
        <button
          type="button"
          class="quorix-bouton quorix-bouton-principal"
          data-testid="confirmer-import"
          disabled={etat.occupe || aEcrire === 0}
          onClick={() => void actions.confirmer()}
        >
          {`Importer ${aEcrire} ligne(s)`}
        </button>
      </div>
    </Modale>
  );
}

