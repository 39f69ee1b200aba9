// The import as people's files exercise it: a table of files built here from the quirks of
// real ones (producers, title lines, retyped titles, hidden sheets, formatted amounts, dates,
// formula cells, encodings and separators), each with the preview it must give; then the
// writes (one batch, records already there), and the hostile files refused before the work.
import 'fake-indexeddb/auto';
import { strToU8, zipSync } from 'fflate';
import { beforeEach, describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module4, type DefinitionModule } from '../catalogue';
import { classeurDeTest } from '../classeur/classeurs-faits-main.test-util';
import { ecrireFiche, lireFiches, lireJournalComplet, supprimerBase } from '../db';
import { texteCsv } from '../csv';
import { planifierImport, type Apercu } from './apercu';
import { ecrireImport } from './ecriture';
import { RefusImport } from './fichier';
import { apercuDe, macRoman, partiesDe, utf16le, windows1252, zipFabrique } from './import.test-util';
import { MESSAGE_ARCHIVE_HOSTILE, MESSAGE_CLASSEUR_ANCIEN, MESSAGE_ILLISIBLE, MESSAGE_TROP_DE_LIGNES, NOTES_ENCODAGE } from './textes';

const utf8 = (t: string) => new TextEncoder().encode(t);
const NBSP = '\u00a0';
const t = (ref: string, texte: string) => `<c r="${ref}" t="inlineStr"><is><t>${texte}</t></is></c>`;
const n = (ref: string, v: number, s?: number) => `<c r="${ref}"${s ? ` s="${s}"` : ''}><v>${v}</v></c>`;
const ligne = (r: number, cellules: string) => `<row r="${r}">${cellules}</row>`;

/** Styles by index: 1 date, 2 time, 3 percentage, 4 ten digits (phone), 5 amount in FCFA. */
const STYLES =
  '<numFmts count="3"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="0000000000"/>' +
  '<numFmt numFmtId="166" formatCode="#,##0\\ &quot;FCFA&quot;"/></numFmts>' +
  '<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="20"/><xf numFmtId="9"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>';

interface Attendu {
  ligneEntete: number;
  /** Field per column, in file order (null: left out). */
  cles: (string | null)[];
  nonReconnues?: string[];
  obligatoiresSansColonne?: string[];
  /** Values read per data row (a subset), in file order. */
  valeurs: Record<string, unknown>[];
  erreurs?: string[];
  note?: string;
}

const CLIENTS_CSV = 'Code contact;Entreprise ou nom;Téléphone / WhatsApp;Zone / Quartier;Profil;Statut\n';

const FICHIERS: [string, DefinitionModule, () => Uint8Array, string, Attendu][] = [
  [
    'French Excel CSV of currency-formatted cells (Windows-1252, ";")',
    module1,
    () =>
      windows1252(
        'N° devis / dossier;Client / PME;Prix unitaire;Unités / Mois;Acompte reçu;Date commande\r\n' +
          `DOS-1;Pâtisserie Éloïse;175${NBSP}000 FCFA;2;1 234,56 €;15/3/2026\r\n` +
          'DOS-2;Boutique Awa;(1 500);1;1.234,56;15.03.2026\r\n' +
          'DOS-3;Garage Mabiala;15O 000;1;0;15 mars 2026\r\n' +
          'DOS-4;Ciné Star;1,000;2,5;175000 F;31/02/2026\r\n',
      ),
    'campagnes.csv',
    {
      ligneEntete: 0,
      cles: ['numero_dossier', 'nom_client', 'prix_unitaire', 'quantite', 'montant_verse', 'date_commande'],
      valeurs: [
        { nom_client: 'Pâtisserie Éloïse', prix_unitaire: 175000, quantite: 2, montant_verse: 1234.56, date_commande: '15/03/2026' },
        { prix_unitaire: -1500, montant_verse: 1234.56, date_commande: '15/03/2026' },
        { nom_client: 'Garage Mabiala', date_commande: '15/03/2026' },
        { montant_verse: 175000 },
      ],
      erreurs: [
        "ligne 4, Prix unitaire : « 15O 000 » n'est pas un montant",
        'ligne 5, Prix unitaire : « 1,000 » est ambigu (1 000 ou 1 ?) : séparez les milliers par une espace',
        "ligne 5, Unités / Mois : « 2,5 » n'est pas un nombre entier",
        "ligne 5, Date commande : « 31/02/2026 » n'est pas une date valide : la date 31/02/2026 n'existe pas dans le calendrier",
      ],
      note: NOTES_ENCODAGE['windows-1252'],
    },
  ],
  [
    'a title line and a blank line above the header, retyped titles, an unknown column',
    module4,
    () =>
      utf8(
        'Répertoire clients au 31/12/2025;;;;\n;;;;\n' +
          `CODE CONTACT;ENTREPRISE OU NOM;${'Telephone'};Zone/Quartier;Statut :;${'Téléphone'.normalize('NFD')} fixe;Remarque interne \n` +
          'CLI-9;Pharmacie du Port;066123456;Poto-Poto;actif / régulier;;à rappeler\n',
      ),
    'clients.csv',
    {
      ligneEntete: 2,
      cles: ['code_contact', 'nom_complet', 'telephone', 'ville_quartier', 'statut', null, null],
      nonReconnues: ['Téléphone fixe'.normalize('NFD'), 'Remarque interne'],
      obligatoiresSansColonne: ['Profil'],
      valeurs: [{ code_contact: 'CLI-9', nom_complet: 'Pharmacie du Port', telephone: '066123456', ville_quartier: 'Poto-Poto', statut: 'Actif / Régulier' }],
    },
  ],
  [
    "Excel's Unicode text: UTF-16 with tabs, CR LF",
    module4,
    () => utf16le('Code contact\tEntreprise ou nom\tTéléphone / WhatsApp\r\nCLI-1\tÉtoile Plus\t+242 06 000 11 22\r\n'),
    'clients.txt',
    {
      ligneEntete: 0,
      cles: ['code_contact', 'nom_complet', 'telephone'],
      valeurs: [{ code_contact: 'CLI-1', nom_complet: 'Étoile Plus', telephone: '+242 06 000 11 22' }],
      note: NOTES_ENCODAGE['utf-16'],
    },
  ],
  [
    'an old Mac file: Mac Roman, commas, lone CR line ends',
    module4,
    () => macRoman('Code contact,Entreprise ou nom,Zone / Quartier\rCLI-2,Café de la Gare,Mpila\rCLI-3,Élodie Coiffure,Ouenzé\r'),
    'mac.csv',
    {
      ligneEntete: 0,
      cles: ['code_contact', 'nom_complet', 'ville_quartier'],
      valeurs: [
        { nom_complet: 'Café de la Gare', ville_quartier: 'Mpila' },
        { nom_complet: 'Élodie Coiffure', ville_quartier: 'Ouenzé' },
      ],
      note: NOTES_ENCODAGE['mac-roman'],
    },
  ],
  [
    'a template whose hidden first sheet holds its drop-down lists',
    module4,
    () =>
      classeurDeTest({
        feuilles: [
          { nom: 'Listes', cachee: true, donnees: ligne(1, t('A1', 'Statut')) + ligne(2, t('A2', 'Prospect chaud')) + ligne(3, t('A3', 'À relancer')) },
          { nom: 'Clients', donnees: ligne(1, t('A1', 'Code contact') + t('B1', 'Entreprise ou nom')) + ligne(2, t('A2', 'CLI-7') + t('B2', 'Hôtel Méridien')) },
        ],
      }),
    'modele.xlsx',
    { ligneEntete: 0, cles: ['code_contact', 'nom_complet'], valeurs: [{ code_contact: 'CLI-7', nom_complet: 'Hôtel Méridien' }] },
  ],
  [
    'a workbook of formatted cells: dates, serials, formula errors, a formula without value, time, percentage, a phone kept as a number',
    module1,
    () =>
      classeurDeTest({
        styles: STYLES,
        feuilles: [
          {
            nom: 'Campagnes',
            donnees:
              ligne(1, t('A1', 'Client / PME') + t('B1', 'Date commande') + t('C1', 'Prix unitaire') + t('D1', 'Acompte reçu') + t('E1', 'Campagne / Projet')) +
              ligne(2, t('A2', 'Awa') + n('B2', 46096, 1) + n('C2', 175000, 5) + n('D2', 0) + n('E2', 612345678, 4)) +
              ligne(3, t('A3', 'Bintou') + n('B3', 46097) + '<c r="C3" t="e"><f>1/0</f><v>#DIV/0!</v></c>' + n('D3', 0.15, 3) + n('E3', 0.5, 2)) +
              ligne(4, t('A4', 'Carine') + '<c r="B4" s="1"><f>TODAY()</f></c>' + t('C4', '#N/A') + n('D4', 0.5, 2)),
          },
        ],
      }),
    'campagnes.xlsx',
    {
      ligneEntete: 0,
      cles: ['nom_client', 'date_commande', 'prix_unitaire', 'montant_verse', 'intitule_campagne'],
      valeurs: [
        { nom_client: 'Awa', date_commande: '15/03/2026', prix_unitaire: 175000, montant_verse: 0, intitule_campagne: '0612345678' },
        { nom_client: 'Bintou', date_commande: '16/03/2026', intitule_campagne: '12:00' },
        { nom_client: 'Carine' },
      ],
      erreurs: [
        'ligne 3, Prix unitaire : « #DIV/0! » est une erreur de formule',
        "ligne 3, Acompte reçu : « 15 % » n'est pas un montant",
        'ligne 4, Date commande : formule sans valeur enregistrée (ouvrez le fichier dans le tableur et enregistrez-le)',
        'ligne 4, Prix unitaire : « #N/A » est une erreur de formule',
        "ligne 4, Acompte reçu : « 12:00 » n'est pas un montant",
      ],
    },
  ],
];

describe('files as people have them: the preview', () => {
  it.each(FICHIERS)('%s', async (_, module, fichier, nom, attendu) => {
    const { source, apercu } = await apercuDe(module, fichier(), nom);
    expect(apercu).not.toBeNull();
    const a = apercu as Apercu;
    expect(source.note).toBe(attendu.note);
    expect(a.ligneEntete).toBe(attendu.ligneEntete);
    expect(a.colonnes.map((c) => c.cle)).toEqual(attendu.cles);
    if (attendu.nonReconnues) expect(a.nonReconnues).toEqual(attendu.nonReconnues);
    if (attendu.obligatoiresSansColonne) expect(a.obligatoiresSansColonne).toEqual(attendu.obligatoiresSansColonne);
    expect(a.lignes.map((l) => l.valeurs)).toEqual(attendu.valeurs.map((v) => expect.objectContaining(v)));
    expect(a.lignes.flatMap((l) => l.erreurs)).toEqual(attendu.erreurs ?? []);
  });

  it('proposes the first visible sheet and still reads a hidden one when chosen', async () => {
    const [, module, fichier] = FICHIERS.find(([titre]) => titre.startsWith('a template'))!;
    const { source } = await apercuDe(module, fichier(), 'modele.xlsx');
    expect(source.feuilles).toEqual([
      { nom: 'Listes', cachee: true },
      { nom: 'Clients', cachee: false },
    ]);
    expect(source.feuilleParDefaut).toBe(1);
    const cachee = await apercuDe(module, fichier(), 'modele.xlsx', { feuille: 0 });
    expect(cachee.apercu?.colonnes.map((c) => c.cle)).toEqual(['statut']);
  });

  it('lets the user choose the header row and a column the titles did not name', async () => {
    const fichier = utf8('Export du 01/12\nNom;Tel;Quartier\nAwa;06 11 22 33;Bacongo\n');
    const auto = await apercuDe(module4, fichier);
    expect(auto.apercu).toMatchObject({ ligneEntete: 0, aucunTitreReconnu: true, nonReconnues: ['Export du 01/12'] });
    const regle = await apercuDe(module4, fichier, 'f.csv', { reglages: { ligneEntete: 1, associations: ['nom_complet', 'telephone', null] } });
    expect(regle.apercu?.lignes[0]?.valeurs).toEqual({ nom_complet: 'Awa', telephone: '06 11 22 33' });
  });

  it('writes nothing from a file whose titles name no field until the user chooses', async () => {
    const { apercu } = await apercuDe(module4, utf8('Nom;Ville\nAwa;Brazzaville\n'));
    expect(apercu).toMatchObject({ aucunTitreReconnu: true, nonReconnues: ['Nom', 'Ville'] });
    expect(planifierImport(module4, apercu!, 'laisser').fiches).toEqual([]);
  });
});

describe('records already there', () => {
  const existantes = [
    { id: 'a', version_enregistrement: 3, code_contact: 'CLI-1', nom_complet: 'Ancien nom', telephone: '+242 06 000 00 01', statut: 'Prospect chaud' },
  ];
  const fichier = utf8(CLIENTS_CSV + 'cli-1;Nouveau nom;;;;\nCLI-2;Awa;;;;\nCLI-2;Awa bis;;;;\n');

  it('shows them, and never lets a file double a code', async () => {
    const { apercu } = await apercuDe(module4, fichier, 'f.csv', { existantes });
    expect(apercu!.lignes.map((l) => [l.numero, l.existante?.id, l.erreurs])).toEqual([
      [2, 'a', []],
      [3, undefined, []],
      [4, undefined, ['ligne 4, Code contact : « CLI-2 » figure déjà ligne 3 du fichier']],
    ]);
  });

  it.each([
    ['laisser' as const, { creees: 1, modifiees: 0, laissees: 1, enErreur: 1 }],
    ['mettre-a-jour' as const, { creees: 1, modifiees: 1, laissees: 0, enErreur: 1 }],
  ])('are %s as the user chooses', async (choix, compte) => {
    const { apercu } = await apercuDe(module4, fichier, 'f.csv', { existantes });
    const plan = planifierImport(module4, apercu!, choix);
    expect(plan).toMatchObject(compte);
    const maj = plan.fiches.find((f) => f.base !== undefined);
    if (choix === 'mettre-a-jour') {
      // The file's values over the stored record: what the file leaves empty stays.
      expect(maj?.fiche).toMatchObject({ id: 'a', nom_complet: 'Nouveau nom', telephone: '+242 06 000 00 01', statut: 'Prospect chaud' });
      expect(maj?.base).toEqual({ version: 3, op: '' });
    } else expect(maj).toBeUndefined();
  });
});

describe('writing', () => {
  beforeEach(async () => {
    await supprimerBase();
  });
  const contexte = { utilisateur: 'gerant', modeFormation: false };

  it('writes the good rows in one batch, each journalled, generated numbers filled in and computed fields computed', async () => {
    const { apercu } = await apercuDe(module1, utf8('Client / PME;Prix unitaire;Unités / Mois\nAwa;25 000;3\nBintou;15O 000;1\nCarine;1 000,50;2\n'));
    const r = await ecrireImport(module1, planifierImport(module1, apercu!, 'laisser'), contexte);
    expect(r).toEqual({ ok: true, ecrites: 2, message: 'Import terminé : 2 fiche(s) créée(s), 1 ligne(s) en erreur non importée(s).' });
    const fiches = await lireFiches('campagnes_comm');
    expect(fiches.map((f) => [f.nom_client, f.montant_total]).sort()).toEqual([
      ['Awa', 75000],
      ['Carine', 2001],
    ]);
    expect(new Set(fiches.map((f) => f.numero_dossier)).size).toBe(2);
    expect((await lireJournalComplet()).filter((e) => e.action === 'CREATION')).toHaveLength(2);
  });

  it('writes nothing when a record to update changed after the preview', async () => {
    const stockee = await ecrireFiche('clients_prestataires', { code_contact: 'CLI-1', nom_complet: 'Avant' }, 'gerant');
    const { apercu } = await apercuDe(module4, utf8(CLIENTS_CSV + 'CLI-1;Fichier;;;;\nCLI-5;Nouveau;;;;\n'), 'f.csv', { existantes: [stockee] });
    await ecrireFiche('clients_prestataires', { ...stockee, op_uuid: undefined, nom_complet: 'Changé ailleurs' }, 'autre');
    const r = await ecrireImport(module4, planifierImport(module4, apercu!, 'mettre-a-jour'), contexte);
    expect(r.ok).toBe(false);
    expect((await lireFiches('clients_prestataires')).map((f) => f.nom_complet)).toEqual(['Changé ailleurs']);
  });

  it('gives back the samples of every module through an export and an import, values exact', async () => {
    for (const module of [module1, module4]) {
      const fiches = module.exemples.map((e) => evaluerChampsCalcules(module, e));
      const { apercu } = await apercuDe(module, utf8(texteCsv(module, fiches)));
      const plan = planifierImport(module, apercu!, 'laisser');
      expect(plan.enErreur).toBe(0);
      for (const [i, f] of plan.fiches.entries()) {
        for (const c of module.champs) if (fiches[i]![c.cle] !== undefined) expect(f.fiche[c.cle]).toEqual(fiches[i]![c.cle]);
      }
    }
  });
});

const FEUILLE = 'xl/worksheets/feuille1.xml';
/** A real workbook's parts, its sheet part replaced by `feuille` declaring `declaree` bytes. */
const classeurAvecFeuille = (feuille: Uint8Array, declaree?: number, copies = 0) =>
  zipFabrique(
    partiesDe(classeurDeTest({ feuilles: [{ nom: 'F', donnees: '' }] })).map((p) => (p.nom === FEUILLE ? { nom: p.nom, contenu: feuille, declaree } : p)),
    { de: FEUILLE, nombre: copies },
  );

/** A small workbook whose one sheet holds `lignes` rows. */
function classeurDeLignes(lignes: number): Uint8Array {
  const rangs = Array.from({ length: lignes }, (_, i) => `<row r="${i + 2}"><c r="A${i + 2}" t="inlineStr"><is><t>C${i}</t></is></c></row>`).join('');
  return classeurDeTest({ feuilles: [{ nom: 'F', donnees: ligne(1, t('A1', 'Entreprise ou nom')) + rangs }] });
}

describe('hostile and oversized files are refused before the work', () => {
  const refus = async (octets: Uint8Array | Blob, nom = 'f.xlsx') => {
    const debut = performance.now();
    const erreur = await apercuDe(module4, octets, nom).then(
      () => null,
      (e: unknown) => e,
    );
    return { erreur, ms: performance.now() - debut };
  };

  it.each([
    ['60,000 directory entries sharing one part', () => classeurAvecFeuille(new Uint8Array(1000), undefined, 60_000), MESSAGE_ARCHIVE_HOSTILE],
    ['a few entries sharing one part', () => classeurAvecFeuille(new Uint8Array(1000), undefined, 5), MESSAGE_ARCHIVE_HOSTILE],
    ['a part declaring more than an import inflates', () => classeurAvecFeuille(new Uint8Array(1000), 400 * 1024 * 1024), MESSAGE_ARCHIVE_HOSTILE],
    ['a part inflating past what it declared', () => classeurAvecFeuille(new Uint8Array(4 * 1024 * 1024), 1000), MESSAGE_ARCHIVE_HOSTILE],
    ['a sheet of more rows than an import takes', () => classeurDeLignes(100_200), MESSAGE_TROP_DE_LIGNES],
    ['an Excel 97-2003 file', () => new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0, 0, 0, 0]), MESSAGE_CLASSEUR_ANCIEN],
  ])('%s', async (_, octets, message) => {
    const { erreur } = await refus(octets());
    expect(erreur).toBeInstanceOf(RefusImport);
    expect((erreur as Error).message).toBe(message);
  });

  it('a CSV of more rows than an import takes, and a file over 50 MB unread', async () => {
    const lignes = utf8('Entreprise ou nom\n' + 'Awa\n'.repeat(100_200));
    expect(((await refus(lignes, 'f.csv')).erreur as Error).message).toBe(MESSAGE_TROP_DE_LIGNES);
    const gros = new Blob([new Uint8Array(51 * 1024 * 1024)]);
    expect(((await refus(gros, 'f.csv')).erreur as Error).message).toMatch(/^Fichier trop volumineux \(51 Mo\) : 50 Mo au plus\./);
  });

  it('a zip that is no workbook is unreadable, a workbook within the limits opens', async () => {
    expect(((await refus(zipSync({ 'a.txt': strToU8('x') }))).erreur as Error).message).toBe(MESSAGE_ILLISIBLE);
    expect((await apercuDe(module4, classeurDeLignes(10), 'f.xlsx')).apercu?.lignes).toHaveLength(10);
  });
});
