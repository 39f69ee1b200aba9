import { describe, expect, it } from 'vitest';
import { evaluerChampsCalcules, module1, module4 } from '../catalogue';
import { celluleChamp, nomFichierCsv, protegerFormule, retirerProtection, texteCsv } from '.';

const echantillons1 = module1.exemples.map((e) => evaluerChampsCalcules(module1, e));

describe('CSV file text', () => {
  it('writes the byte order mark, the 14 labels and one line per record joined by CR LF', () => {
    const texte = texteCsv(module1, echantillons1);
    expect(texte.startsWith('\uFEFFN° devis / dossier;Date commande;Date livraison / diff.;Client / PME;')).toBe(true);
    expect(texte.endsWith('\r\n')).toBe(false);
    const lignes = texte.slice(1).split('\r\n');
    expect(lignes).toHaveLength(4);
    expect(lignes[0]!.split(';')).toEqual(module1.champs.map((c) => c.libelle));
    expect(lignes[0]!.split(';')).toHaveLength(14);
    // Numbers plain, computed fields as stored, the note quoted because it holds ";".
    expect(lignes[1]).toBe(
      'YQZ-CMP-001;28/11/2026;05/12/2026;Supermarché Étoile Plus (Poto-Poto);Animation commerciale & Street marketing;' +
        'Lancement Promo Fêtes — 2 journées sonorisation + 4 hôtesses + 2 000 flyers;2;175000;350000;210000;140000;' +
        'MTN Mobile Money;En diffusion / Terrain;' +
        '"Acompte 60 % encaissé ; sono + tente 3x3 m réservées ; solde 140 000 FCFA à la fin du 2e jour."',
    );
  });

  it('writes only the header for an empty list, and empty cells for missing values and non-objects', () => {
    expect(texteCsv(module4, [])).toBe('\uFEFF' + module4.champs.map((c) => c.libelle).join(';'));
    const [, vide, partielle] = texteCsv(module4, [null, { nom_complet: 'Seul', id: 'x', est_exemple: true }]).split('\r\n');
    expect(vide).toBe(';'.repeat(8));
    // Metadata never leaves in the file.
    expect(partielle).toBe(';Seul;;;;;;;');
  });
});

describe('CSV cells', () => {
  it.each([
    ['plain text', 'Affiche A3', 'Affiche A3'],
    ['a comma stays unquoted', 'Lomba, Hervé', 'Lomba, Hervé'],
    ['a semicolon is quoted', 'a;b', '"a;b"'],
    ['inner quotes are doubled', 'Écran 15" plat', '"Écran 15"" plat"'],
    ['a line feed is quoted', 'ligne 1\nligne 2', '"ligne 1\nligne 2"'],
    ['a carriage return is quoted', 'ligne 1\r\nligne 2', '"ligne 1\r\nligne 2"'],
    ['missing value', undefined, ''],
    ['null value', null, ''],
    ['zero', 0, '0'],
    ['decimal', 2.5, '2.5'],
    ['negative amount, never prefixed', -5000, '-5000'],
    ['huge amount without exponent', 1e21, '1000000000000000000000'],
    ['tiny number without exponent', 1e-7, '0.0000001'],
    ['non-finite number', Number.NaN, ''],
    ['boolean', true, 'true'],
  ])('%s', (_, valeur, attendu) => {
    expect(celluleChamp(valeur)).toBe(attendu);
  });
});

describe('formula protection', () => {
  it.each([
    ['=HYPERLINK("http://x";"clic")', `"'=HYPERLINK(""http://x"";""clic"")"`],
    // a phone number with its country code is no formula: written as it is, no apostrophe to see
    ['+242 06 000 11 22', '+242 06 000 11 22'],
    ['+33 6 12 34 56 78', '+33 6 12 34 56 78'],
    // anything more than digits and spaces after "+" stays protected
    ['+242-06-000', "'+242-06-000"],
    ['+1 (555) 0100', "'+1 (555) 0100"],
    ['+2+3 4567 8901', "'+2+3 4567 8901"],
    ['+1 2', "'+1 2"],
    ['-25 % remise', "'-25 % remise"],
    ['@SUM(A1)', "'@SUM(A1)"],
    ['\tcmd', "'\tcmd"],
    ['\r=1+1', `"'\r=1+1"`],
    ["'=déjà protégé", "''=déjà protégé"],
    ["l'affiche", "l'affiche"],
    [' =1+1', ' =1+1'],
    ['1+1', '1+1'],
  ])('exports %j as %j', (texte, cellule) => {
    expect(celluleChamp(texte)).toBe(cellule);
  });

  it.each(["=1+1", "-5", "@a", "\tx", "\rx", "'=x", "''+x", "'", "'abc", "abc", "", "+242 06 000 11 22", "'+242 06 000 11 22"])(
    'gives back %j after protection',
    (texte) => {
      expect(retirerProtection(protegerFormule(texte))).toBe(texte);
    },
  );

  it('leaves an apostrophe that protects nothing', () => {
    expect(retirerProtection("'abc")).toBe("'abc");
    expect(retirerProtection("'")).toBe("'");
  });
});

describe('CSV file name', () => {
  it.each([
    [new Date(2026, 11, 1, 23, 59), 'module1', 'module1-01-12-2026.csv'],
    [new Date(2027, 0, 9, 0, 0), 'module5', 'module5-09-01-2027.csv'],
  ])('%s gives %s', (date, id, nom) => {
    expect(nomFichierCsv(id, date)).toBe(nom);
  });
});
