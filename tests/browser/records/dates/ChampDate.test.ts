// The date field in Chromium, mounted through a Vite harness: what the user types and sees,
// the calendar pop-up and its navigation, the system picker, the keyboard and the layout.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createRequire } from 'node:module';
import type { Browser, BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { utiliserBanc } from '../../support/banc.test-util';

const FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
const JOUR = 'Le jour doit être compris entre 01 et 31.';
const MOIS = 'Le mois doit être compris entre 01 et 12.';
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';
const EXTERNE = 'Le champ « Date contrôle » est obligatoire.';
const inexistante = (t: string) => `La date ${t} n'existe pas dans le calendrier.`;

/** The page's clock: 10 February 2026, late morning in Brazzaville. */
const MAINTENANT = new Date('2026-02-10T10:30:00Z');

const banc = utiliserBanc({ harnais: 'tests/browser/records/dates/harnais' });

interface Session {
  contexte: BrowserContext;
  page: Page;
  erreurs: string[];
}

async function ouvrirHarnais(options: BrowserContextOptions = {}): Promise<Session> {
  const contexte = await banc.navigateur.newContext({
    timezoneId: 'Africa/Brazzaville',
    locale: 'fr-FR',
    viewport: { width: 1280, height: 900 },
    ...options,
  });
  const page = await contexte.newPage();
  const erreurs: string[] = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  await page.clock.setFixedTime(MAINTENANT);
  await page.goto(banc.url);
  await page.getByTestId('champ-date_commande').waitFor();
  return { contexte, page, erreurs };
}

async function fermerHarnais(s: Session | undefined) {
  if (!s) return;
  await s.contexte.close();
  expect(s.erreurs).toEqual([]);
}

const champ = (page: Page, id: string) => page.getByTestId('champ-' + id);
const erreur = (page: Page, id: string) => page.getByTestId('erreur-date-' + id);
const rapporte = (page: Page, id: string) => page.getByTestId('valeur-' + id);
const popover = (page: Page, id: string) => page.getByTestId('calendrier-popover-' + id);

async function vider(page: Page, id: string) {
  await champ(page, id).click();
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.press('Backspace');
}

/** Horizontal offset inside the input of the boundary after its first k characters. */
async function abscisseCaractere(page: Page, id: string, k: number): Promise<number> {
  return champ(page, id).evaluate((el, k) => {
    const input = el as HTMLInputElement;
    const style = getComputedStyle(input);
    const mesure = document.createElement('span');
    for (const p of ['fontFamily', 'fontSize', 'fontWeight', 'fontVariantNumeric', 'letterSpacing'] as const) {
      mesure.style[p] = style[p];
    }
    mesure.style.whiteSpace = 'pre';
    mesure.style.position = 'absolute';
    mesure.textContent = input.value.slice(0, k);
    document.body.append(mesure);
    const largeur = mesure.getBoundingClientRect().width;
    mesure.remove();
    return input.clientLeft + parseFloat(style.paddingLeft) + largeur;
  }, k);
}

async function selection(page: Page, id: string) {
  return champ(page, id).evaluate((el) => {
    const input = el as HTMLInputElement;
    return input.value.slice(input.selectionStart ?? 0, input.selectionEnd ?? 0);
  });
}

describe('typing in the date field', () => {
  let s: Session;
  beforeAll(async () => {
    s = await ouvrirHarnais();
  });
  afterAll(() => fermerHarnais(s));

  it.each([
    // [keys typed, text shown, message while typing, message after leaving]
    ['20112026', '20/11/2026', '', ''],
    ['20/11/2026', '20/11/2026', '', ''],
    ['2/3/2026', '2/3/2026', '', ''],
    ['15132026', '15/13/2026', MOIS, MOIS],
    ['32012026', '32/01/2026', JOUR, inexistante('32/01/2026')],
    ['00052026', '00/05/2026', JOUR, inexistante('00/05/2026')],
    ['31022026', '31/02/2026', inexistante('31/02/2026'), inexistante('31/02/2026')],
    ['29022028', '29/02/2028', '', ''],
    ['01011899', '01/01/1899', ANNEE, ANNEE],
    ['2011', '20/11', '', FORMAT],
  ])('typing %j shows %j', async (touches, affiche, pendant, apres) => {
    const { page } = s;
    await vider(page, 'date_relance');
    await page.keyboard.type(touches);
    await expect.poll(() => champ(page, 'date_relance').inputValue()).toBe(affiche);
    expect(await rapporte(page, 'date_relance').textContent()).toBe(affiche);
    expect(await erreur(page, 'date_relance').textContent()).toBe(pendant);
    await page.keyboard.press('Tab');
    expect(await erreur(page, 'date_relance').textContent()).toBe(apres);
    expect(await champ(page, 'date_relance').getAttribute('aria-invalid')).toBe(apres ? 'true' : null);
  });

  it.each([
    // [keys typed (or text pasted), date reported once the field is left, message then]
    ['5/1/26', '05/01/2026', ''],
    ['15.3.2026', '15/03/2026', ''],
    ['15 mars 2026', '15/03/2026', ''],
    ['5/13/26', '5/13/26', "« 5/13/26 » n'est pas une date valide : le mois doit être compris entre 01 et 12."],
  ])('reads %j as %j when the field is left', async (touches, date, message) => {
    const { page } = s;
    await vider(page, 'date_relance');
    await page.keyboard.type(touches);
    await page.keyboard.press('Tab');
    await expect.poll(() => champ(page, 'date_relance').inputValue()).toBe(date);
    expect(await rapporte(page, 'date_relance').textContent()).toBe(date);
    expect(await erreur(page, 'date_relance').textContent()).toBe(message);
  });

  it('flags the month as soon as its two digits are typed', async () => {
    const { page } = s;
    await vider(page, 'date_relance');
    await page.keyboard.type('151');
    expect(await erreur(page, 'date_relance').textContent()).toBe('');
    await page.keyboard.type('3');
    expect(await erreur(page, 'date_relance').textContent()).toBe(MOIS);
  });

  it('turns a pasted ISO date into date text', async () => {
    const { page } = s;
    await vider(page, 'date_relance');
    await page.keyboard.insertText('2026-11-20');
    expect(await champ(page, 'date_relance').inputValue()).toBe('20/11/2026');
    expect(await rapporte(page, 'date_relance').textContent()).toBe('20/11/2026');
  });

  it('requires a date only in a required field', async () => {
    const { page } = s;
    await vider(page, 'date_commande');
    expect(await erreur(page, 'date_commande').textContent()).toBe(OBLIGATOIRE);
    await page.keyboard.press('Tab');
    expect(await erreur(page, 'date_commande').textContent()).toBe(OBLIGATOIRE);
    expect(await rapporte(page, 'date_commande').textContent()).toBe('');

    await vider(page, 'date_relance');
    await page.keyboard.press('Tab');
    expect(await erreur(page, 'date_relance').textContent()).toBe('');
    expect(await champ(page, 'date_relance').getAttribute('aria-invalid')).toBeNull();
  });

  it("shows the form's error until the field has one of its own", async () => {
    const { page } = s;
    expect(await erreur(page, 'date_controle').textContent()).toBe(EXTERNE);
    expect(await champ(page, 'date_controle').getAttribute('aria-invalid')).toBe('true');
    await vider(page, 'date_controle');
    await page.keyboard.type('31022026');
    expect(await erreur(page, 'date_controle').textContent()).toBe(inexistante('31/02/2026'));
    await vider(page, 'date_controle');
    await page.keyboard.type('05032026');
    expect(await erreur(page, 'date_controle').textContent()).toBe(EXTERNE);
  });

  it('keeps the caret after the digits typed in the middle of the text', async () => {
    const { page } = s;
    await vider(page, 'date_relance');
    await page.keyboard.type('2011');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.type('0');
    expect(await champ(page, 'date_relance').inputValue()).toBe('20/01/1');
    await page.keyboard.type('5');
    expect(await champ(page, 'date_relance').inputValue()).toBe('20/05/11');
    const curseur = await champ(page, 'date_relance').evaluate((el) => (el as HTMLInputElement).selectionStart);
    expect(curseur).toBe(5);
  });

  it.each([
    // [boundary the pointer sits between (k and k+1), selected text]
    [0, '20'],
    [3, '11'],
    [7, '2026'],
  ])('a double-click near character %i selects %j', async (k, attendu) => {
    const { page } = s;
    await vider(page, 'date_relance');
    await page.keyboard.type('20112026');
    const x = ((await abscisseCaractere(page, 'date_relance', k)) + (await abscisseCaractere(page, 'date_relance', k + 1))) / 2;
    const boite = await champ(page, 'date_relance').boundingBox();
    await champ(page, 'date_relance').dblclick({ position: { x, y: (boite?.height ?? 40) / 2 } });
    expect(await selection(page, 'date_relance')).toBe(attendu);
  });
});

describe('double tap on a touch screen', () => {
  let s: Session | undefined;
  afterEach(() => fermerHarnais(s));

  it('selects the month under the caret, only for taps less than 320 ms apart', async () => {
    s = await ouvrirHarnais({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
    const { page } = s;
    const x = ((await abscisseCaractere(page, 'date_commande', 3)) + (await abscisseCaractere(page, 'date_commande', 4))) / 2;
    const boite = await champ(page, 'date_commande').boundingBox();
    const position = { x, y: (boite?.height ?? 40) / 2 };
    await champ(page, 'date_commande').tap({ position });
    expect(await selection(page, 'date_commande')).toBe('');
    await champ(page, 'date_commande').tap({ position });
    expect(await selection(page, 'date_commande')).toBe('11');

    await page.keyboard.press('End');
    await champ(page, 'date_commande').tap({ position });
    await page.waitForTimeout(400);
    await champ(page, 'date_commande').tap({ position });
    expect(await selection(page, 'date_commande')).toBe('');
  });
});

describe('calendar pop-up', () => {
  let s: Session | undefined;
  beforeEach(async () => {
    s = await ouvrirHarnais();
  });
  afterEach(() => fermerHarnais(s));

  const page = () => s!.page;
  const ouvrirCalendrier = (id: string) => page().getByTestId('calendrier-' + id).click();
  const moisAffiche = (id: string) => page().getByTestId('cal-mois-' + id).inputValue();
  const anneeAffichee = (id: string) => page().getByTestId('cal-annee-' + id).inputValue();
  const jours = (id: string) => popover(page(), id).locator('.quorix-cal-jour');

  async function grille(id: string) {
    return popover(page(), id)
      .locator('.quorix-cal-grille > *')
      .evaluateAll((cellules) => cellules.map((c) => c.textContent ?? ''));
  }

  it("opens on the value's month with its day marked, and on today's month when empty", async () => {
    await ouvrirCalendrier('date_commande');
    const dialogue = page().getByRole('dialog', { name: 'Calendrier Date commande' });
    await expect.poll(() => dialogue.isVisible()).toBe(true);
    expect(await moisAffiche('date_commande')).toBe('11');
    expect(await anneeAffichee('date_commande')).toBe('2026');
    expect(await popover(page(), 'date_commande').locator('.quorix-cal-jour[aria-pressed="true"]').textContent()).toBe('20');
    // 1 November 2026 is a Sunday: six empty cells after the headings
    expect(await grille('date_commande')).toEqual([
      ...['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'],
      ...Array(6).fill(''),
      ...Array.from({ length: 30 }, (_, i) => String(i + 1)),
    ]);
    expect(await page().getByTestId('datepicker-date_commande').inputValue()).toBe('2026-11-20');

    await ouvrirCalendrier('date_relance');
    expect(await popover(page(), 'date_commande').count()).toBe(0);
    expect(await moisAffiche('date_relance')).toBe('2');
    expect(await anneeAffichee('date_relance')).toBe('2026');
    expect(await popover(page(), 'date_relance').locator('[aria-pressed="true"]').count()).toBe(0);
  });

  it('changes only the shown month through the month and year lists', async () => {
    await ouvrirCalendrier('date_commande');
    await page().getByRole('combobox', { name: 'Mois' }).selectOption({ label: 'Février' });
    const cellules = await grille('date_commande');
    expect(cellules.slice(7, 13)).toEqual(Array(6).fill(''));
    expect(cellules.slice(13)).toEqual(Array.from({ length: 28 }, (_, i) => String(i + 1)));
    await page().getByRole('combobox', { name: 'Année' }).selectOption('2028');
    expect(await jours('date_commande').last().textContent()).toBe('29');
    expect(await rapporte(page(), 'date_commande').textContent()).toBe('20/11/2026');
    expect(await popover(page(), 'date_commande').locator('[aria-pressed="true"]').count()).toBe(0);
  });

  it('moves ten years with the decade buttons, never outside 1920–2050', async () => {
    await ouvrirCalendrier('date_commande');
    const moins = page().getByTestId('cal-decennie-moins-date_commande');
    const plus = page().getByTestId('cal-decennie-plus-date_commande');
    expect(await moins.getAttribute('title')).toBe('Reculer de 10 ans');
    expect(await plus.getAttribute('title')).toBe('Avancer de 10 ans');
    await moins.click();
    expect(await anneeAffichee('date_commande')).toBe('2016');
    await plus.click();
    await plus.click();
    expect(await anneeAffichee('date_commande')).toBe('2036');
    await page().getByTestId('cal-annee-date_commande').selectOption('1925');
    await moins.click();
    expect(await anneeAffichee('date_commande')).toBe('1920');
    await moins.click();
    expect(await anneeAffichee('date_commande')).toBe('1920');
    await page().getByTestId('cal-annee-date_commande').selectOption('2045');
    await plus.click();
    await plus.click();
    expect(await anneeAffichee('date_commande')).toBe('2050');
    expect(await moisAffiche('date_commande')).toBe('11');
  });

  it('sets the chosen day of the shown month, clears the error and closes', async () => {
    await vider(page(), 'date_relance');
    await page().keyboard.type('31022026');
    await page().keyboard.press('Tab');
    expect(await erreur(page(), 'date_relance').textContent()).toBe(inexistante('31/02/2026'));
    await ouvrirCalendrier('date_relance');
    await page().getByTestId('cal-annee-date_relance').selectOption('2036');
    await jours('date_relance').getByText('4', { exact: true }).click();
    expect(await popover(page(), 'date_relance').count()).toBe(0);
    expect(await champ(page(), 'date_relance').inputValue()).toBe('04/02/2036');
    expect(await rapporte(page(), 'date_relance').textContent()).toBe('04/02/2036');
    expect(await erreur(page(), 'date_relance').textContent()).toBe('');
    expect(await page().getByTestId('datepicker-date_relance').inputValue()).toBe('2036-02-04');
  });

  it("sets today's date with « Aujourd'hui »", async () => {
    await vider(page(), 'date_commande');
    await page().keyboard.press('Tab');
    expect(await erreur(page(), 'date_commande').textContent()).toBe(OBLIGATOIRE);
    await ouvrirCalendrier('date_commande');
    await popover(page(), 'date_commande').getByRole('button', { name: "Aujourd'hui" }).click();
    expect(await popover(page(), 'date_commande').count()).toBe(0);
    expect(await champ(page(), 'date_commande').inputValue()).toBe('10/02/2026');
    expect(await erreur(page(), 'date_commande').textContent()).toBe('');
  });

  it('takes a date picked in the system picker', async () => {
    await ouvrirCalendrier('date_relance');
    await popover(page(), 'date_relance').getByRole('button', { name: 'Système' }).click();
    await page().getByTestId('datepicker-date_relance').fill('2026-03-05', { force: true });
    expect(await popover(page(), 'date_relance').count()).toBe(0);
    expect(await champ(page(), 'date_relance').inputValue()).toBe('05/03/2026');
    expect(await rapporte(page(), 'date_relance').textContent()).toBe('05/03/2026');
  });

  it('closes on Escape, which goes no further, and gives focus back to its button', async () => {
    await page().keyboard.press('Escape');
    expect(await page().getByTestId('echappements').textContent()).toBe('1');
    await ouvrirCalendrier('date_commande');
    await page().getByTestId('cal-mois-date_commande').focus();
    await page().keyboard.press('Escape');
    expect(await popover(page(), 'date_commande').count()).toBe(0);
    expect(await page().getByTestId('echappements').textContent()).toBe('1');
    const focus = await page().evaluate(() => document.activeElement?.getAttribute('data-testid'));
    expect(focus).toBe('calendrier-date_commande');
  });

  it('closes with « Fermer », its button, the back event and a press outside the field', async () => {
    const ouvert = () => popover(page(), 'date_commande').count();
    await ouvrirCalendrier('date_commande');
    await popover(page(), 'date_commande').getByRole('button', { name: 'Fermer' }).click();
    expect(await ouvert()).toBe(0);

    await ouvrirCalendrier('date_commande');
    await ouvrirCalendrier('date_commande');
    expect(await ouvert()).toBe(0);

    await ouvrirCalendrier('date_commande');
    await page().evaluate(() => window.dispatchEvent(new Event('quorix-back-cal')));
    expect(await ouvert()).toBe(0);

    await ouvrirCalendrier('date_commande');
    await champ(page(), 'date_commande').click();
    await page().getByTestId('cal-mois-date_commande').selectOption('3');
    expect(await ouvert()).toBe(1);
    await page().getByTestId('hors-champ').click();
    expect(await ouvert()).toBe(0);
    expect(await rapporte(page(), 'date_commande').textContent()).toBe('20/11/2026');
  });

  it('keeps a typed year before 1920 valid but out of reach of the lists', async () => {
    expect(await champ(page(), 'date_ancienne').inputValue()).toBe('15/06/1905');
    await ouvrirCalendrier('date_ancienne');
    expect(await anneeAffichee('date_ancienne')).toBe('1920');
    expect(await moisAffiche('date_ancienne')).toBe('6');
    expect(await page().getByTestId('cal-annee-date_ancienne').locator('option[value="1905"]').count()).toBe(0);
    await champ(page(), 'date_ancienne').focus();
    await page().keyboard.press('Tab');
    expect(await erreur(page(), 'date_ancienne').textContent()).toBe('');
  });
});

describe('identifiers, accessibility and layout', () => {
  let s: Session | undefined;
  afterEach(() => fermerHarnais(s));

  it('names its parts the way the form and the tests find them', async () => {
    s = await ouvrirHarnais();
    const { page } = s;
    const input = page.getByLabel('Date commande *', { exact: true });
    expect(await input.getAttribute('id')).toBe('date_commande');
    expect(await input.getAttribute('data-testid')).toBe('champ-date_commande');
    expect(await input.getAttribute('data-date-fr')).toBe('1');
    expect(await input.getAttribute('inputmode')).toBe('numeric');
    // Room for a date in words ("mercredi 15 septembre 2026"), read when the field is left.
    expect(await input.getAttribute('maxlength')).toBe('32');
    expect(await input.getAttribute('autocomplete')).toBe('off');
    expect(await input.getAttribute('placeholder')).toBe('JJ/MM/AAAA');
    expect(await page.locator('label[for="date_commande"]').getAttribute('title')).toBe(
      'Date commande — Renseigner : date commande',
    );
    const bouton = page.getByRole('button', { name: 'Ouvrir le calendrier pour Date commande' });
    expect(await bouton.getAttribute('title')).toBe('Choisir dans le calendrier (sélection directe année / décennie)');
    expect(await bouton.getAttribute('data-testid')).toBe('calendrier-date_commande');
    const systeme = page.getByTestId('datepicker-date_commande');
    expect(await systeme.getAttribute('type')).toBe('date');
    expect(await systeme.getAttribute('tabindex')).toBe('-1');
    expect(await systeme.boundingBox()).toMatchObject({ width: 1, height: 1 });

    await bouton.click();
    expect(await bouton.getAttribute('aria-expanded')).toBe('true');
    const dialogue = page.getByRole('dialog', { name: 'Calendrier Date commande' });
    expect(await dialogue.getAttribute('class')).toContain('quorix-cal-popover');
    expect(await dialogue.getByRole('combobox', { name: 'Mois' }).locator('option').allTextContents()).toEqual([
      'Janvier', 'Février', 'Mars', 'Avril', 'Mai', 'Juin',
      'Juillet', 'Août', 'Septembre', 'Octobre', 'Novembre', 'Décembre',
    ]);
    const annees = await dialogue.getByRole('combobox', { name: 'Année' }).locator('option').allTextContents();
    expect([annees[0], annees.at(-1)]).toEqual(['1920', '2050']);
    expect(await dialogue.getByRole('button', { name: 'Système' }).getAttribute('title')).toBe('Sélecteur système');
  });

  it('passes the axe accessibility rules with the calendar open', async () => {
    s = await ouvrirHarnais();
    const { page } = s;
    const require = createRequire(import.meta.url);
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    await page.getByTestId('calendrier-date_commande').click();
    await vider(page, 'date_relance');
    await page.keyboard.type('31022026');
    const violations = await page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run: (c: unknown) => Promise<{ violations: { id: string }[] }> } }).axe;
      const resultat = await axe.run({ include: [['#formulaire']] });
      return resultat.violations.map((v) => v.id);
    });
    expect(violations).toEqual([]);
  });

  it.each([
    // [viewport width, expected width of each field as a share of the form's width]
    [1280, { date_commande: 0.2, date_relance: 0.5, date_controle: 0.25, date_ancienne: 0.25 }],
    [700, { date_commande: 1, date_relance: 1, date_controle: 1, date_ancienne: 1 }],
    [390, { date_commande: 1, date_relance: 0.5, date_controle: 0.5, date_ancienne: 1 }],
  ])('at %i px wide, takes its row share', async (largeur, parts) => {
    s = await ouvrirHarnais({ viewport: { width: largeur, height: 900 } });
    const { page } = s;
    const formulaire = (await page.locator('#formulaire').boundingBox())!.width;
    for (const [id, part] of Object.entries(parts)) {
      const boite = await page.locator('.quorix-date', { has: page.getByTestId('champ-' + id) }).boundingBox();
      expect(boite!.width / formulaire, id).toBeCloseTo(part, 2);
    }
  });
});
