// Training in Chromium on a main device played through the host stand-in: a failed attempt, a
// pass that keeps the first reference, a lower retake that changes nothing, the certificate and
// the diploma saved as PDFs and read back with poppler and qpdf, and practice mode.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { utiliserBanc } from '../../support/banc.test-util';
import { creerHoteSimule, type HoteSimule } from '../../support/hote-simule.test-util';
import { initialiser, lireStore } from '../../support/application.test-util';
import { lignesImages, lirePdf } from '../../support/images-pdf.test-util';
import { estDansLaFenetre } from '../../support/lisibilite.test-util';

const banc = utiliserBanc();
let hote: HoteSimule;
beforeAll(async () => {
  hote = await creerHoteSimule();
});
afterAll(() => hote?.fermer());

/** Right option per question: the first for q1 and q4, the second for q2, q3 and q5. */
const BONNES = [0, 1, 1, 0, 1];
const POLL = { timeout: 20_000 };

async function repondre(page: Page, moduleId: string, justes: number, repondues = 5): Promise<void> {
  await page.getByTestId(`evaluer-${moduleId}`).click();
  const quiz = page.getByTestId('quiz-formation');
  await quiz.waitFor();
  for (let i = 0; i < repondues; i++) {
    const choix = i < justes ? BONNES[i]! : (BONNES[i]! + 1) % 3;
    await quiz.locator('fieldset').nth(i).getByRole('radio').nth(choix).check();
  }
  await page.getByTestId('soumettre-quiz-formation').click();
}

const message = (page: Page) => page.getByTestId('message-formation').innerText();
const carte = (page: Page, id: string) => page.getByTestId(`formation-${id}`).innerText();
const resultat = async (page: Page, id: string) =>
  (await lireStore<{ module_id: string; note: number; etat: string; reference: string; date_reussite?: string }>(page, 'formation')).find((r) => r.module_id === id);

async function dernierPdf(prefixe: string): Promise<{ nom: string; pdf: ReturnType<typeof lirePdf> }> {
  const appel = [...hote.appels].reverse().find((a) => a.commande === 'enregistrer_fichier_local' && String(a.args.nomFichier).startsWith(prefixe));
  if (!appel) throw new Error(`Aucun fichier ${prefixe}`);
  const nom = String(appel.args.nomFichier);
  return { nom, pdf: lirePdf(await hote.lireFichier(nom)) };
}

describe('training', () => {
  it('at 390 px an incomplete evaluation marks each blank question and brings the first into view, with focus', async () => {
    const { contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url, 390, 760);
    try {
      await initialiser(page);
      await page.getByTestId('bouton-menu-mobile').click();
      await page.getByRole('button', { name: 'Formation', exact: true }).click();
      await page.getByTestId('evaluer-module2').click();
      const quiz = page.getByTestId('quiz-formation');
      await quiz.waitFor();
      for (const i of [0, 1, 3]) await quiz.locator('fieldset').nth(i).getByRole('radio').first().check();
      await page.getByTestId('soumettre-quiz-formation').click();

      await expect.poll(() => quiz.getByTestId('message-formation').innerText(), POLL).toContain(
        "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
      );
      const marquees = () => quiz.locator('fieldset').evaluateAll((fs) => fs.filter((f) => f.textContent?.includes('Réponse manquante')).map((f) => f.getAttribute('data-testid')));
      expect(await marquees()).toEqual(['question-q3', 'question-q5']);
      expect(await quiz.getByTestId('question-q3').getAttribute('aria-describedby')).toBe('quiz-manque-q3');
      // The first blank question is in view, and the keyboard is on its first option.
      await expect.poll(() => estDansLaFenetre(page, '[data-testid="question-q3"]'), POLL).toBe(true);
      expect(await page.evaluate(() => document.activeElement?.closest('fieldset')?.getAttribute('data-testid'))).toBe('question-q3');
      expect(await resultat(page, 'module2')).toBeUndefined();

      // Answering takes its mark away; the other blank keeps its own.
      await quiz.getByTestId('question-q3').getByRole('radio').nth(1).check();
      expect(await marquees()).toEqual(['question-q5']);
      await quiz.getByRole('button', { name: 'Annuler' }).click();
      expect(await page.getByTestId('message-formation').count()).toBe(0);
    } finally {
      await contexte.close();
    }
  });

  it('fail, pass, lower retake, certificate and diploma PDFs, practice mode', async () => {
    const { contexte, page } = await hote.ouvrirPage(banc.navigateur, banc.url);
    try {
      await initialiser(page);
      await page.getByTestId('nav-formation').click();
      await page.getByTestId('ecran-formation').waitFor();
      const progression = await page.getByTestId('progression-formation').innerText();
      const apprenant = /Apprenant : (.*) · Progression/.exec(progression)![1]!;
      expect(progression).toBe(`Apprenant : ${apprenant} · Progression : 0 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).`);
      expect(await carte(page, 'module1')).toContain('À commencer');
      expect(await carte(page, 'module1')).toContain('Note : À évaluer');

      // Four answers: refused, nothing stored, the form stays.
      await repondre(page, 'module1', 4, 4);
      await expect.poll(() => message(page), POLL).toContain('Répondez à l\'ensemble des 5 questions avant de valider votre évaluation.');
      expect(await resultat(page, 'module1')).toBeUndefined();
      await page.getByRole('button', { name: 'Annuler' }).click();

      // Three right: 12/20, "À reprendre", the reference drawn now.
      await repondre(page, 'module1', 3);
      await expect.poll(() => message(page), POLL).toContain('Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.');
      await expect.poll(() => carte(page, 'module1'), POLL).toContain('À reprendre');
      expect(await page.getByTestId('certificat-module1').count()).toBe(0);
      const reference = (await resultat(page, 'module1'))!.reference;
      expect(reference).toMatch(/^CERT-YQZ-MODULE1-\d{4}-[0-9A-Z]{6}$/);

      // Four right: a pass with 16, the same reference.
      await repondre(page, 'module1', 4);
      await expect.poll(() => message(page), POLL).toContain('16/20 (4/5 bonnes réponses). Certificat officiel débloqué !');
      await expect.poll(() => carte(page, 'module1'), POLL).toContain('Note : 16/20');
      expect(await carte(page, 'module1')).toContain('Réussi');
      const reussi = (await resultat(page, 'module1'))!;
      expect([reussi.note, reussi.etat, reussi.reference]).toEqual([16, 'reussi', reference]);

      // A lower retake is reported but changes nothing stored.
      await repondre(page, 'module1', 2);
      await expect.poll(() => message(page), POLL).toContain('Note obtenue : 8/20 (2/5).');
      expect(await resultat(page, 'module1')).toEqual(reussi);
      await expect.poll(() => carte(page, 'module1'), POLL).toContain('Réussi');

      // The certificate carries the reference of the failed first attempt.
      await page.getByTestId('certificat-module1').click();
      const vue = page.getByRole('dialog', { name: 'Titre officiel QUORIX' });
      expect(await vue.innerText()).toContain(`Réf. : ${reference}`);
      await page.getByTestId('telecharger-titre-pdf').click();
      await expect.poll(() => message(page), POLL).toContain('Fichier enregistré dans');
      const certificat = await dernierPdf('Certificat-QUORIX-');
      expect(certificat.nom).toBe(`Certificat-QUORIX-${reference}.pdf`);
      const texte = certificat.pdf.texte.replace(/\s+/g, ' ');
      for (const attendu of ['CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE', apprenant, '(seuil requis : 14/20)', `Réf. : ${reference}`, 'Fait à Brazzaville', 'Page 1 / 1']) {
        expect(texte).toContain(attendu);
      }
      expect(lignesImages(certificat.pdf.images).filter((l) => l[2] === 'image')).toHaveLength(3);
      expect(certificat.pdf.controle).toContain('No syntax or stream encoding errors found');
      expect(certificat.pdf.info).toMatch(/Pages:\s+1\b/);
      expect(certificat.pdf.info).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
      await vue.getByRole('button', { name: 'Fermer' }).click();

      // The other four modules passed: the diploma.
      for (const id of ['module2', 'module3', 'module4', 'module5']) {
        await repondre(page, id, 5);
        await expect.poll(() => carte(page, id), POLL).toContain('Note : 20/20');
      }
      expect(await page.getByTestId('progression-formation').innerText()).toContain('Progression : 5 module(s) réussi(s) sur 5');
      expect(await page.getByTestId('carte-diplome').innerText()).toContain('Tous les 5 modules ont atteint le seuil de 14/20.');
      await page.getByTestId('ouvrir-diplome').click();
      await page.getByTestId('telecharger-titre-pdf').click();
      await expect.poll(async () => hote.appels.filter((a) => String(a.args.nomFichier ?? '').startsWith('Diplome-QUORIX-')).length, POLL).toBe(1);
      const diplome = await dernierPdf('Diplome-QUORIX-');
      const refDiplome = (await resultat(page, 'diplome'))!.reference;
      expect(diplome.nom).toBe(`Diplome-QUORIX-${refDiplome}.pdf`);
      expect(diplome.pdf.texte.replace(/\s+/g, ' ')).toContain('DIPLÔME OFFICIEL QUORIX DE FIN DE FORMATION');
      expect(diplome.pdf.texte).toContain(apprenant);
      expect(lignesImages(diplome.pdf.images).filter((l) => l[2] === 'image')).toHaveLength(3);
      expect(diplome.pdf.controle).toContain('No syntax or stream encoding errors found');
      // The back request closes the title view first.
      await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorix-back')));
      await expect.poll(() => page.getByRole('dialog', { name: 'Titre officiel QUORIX' }).count(), POLL).toBe(0);
      expect(await page.getByTestId('ecran-formation').count()).toBe(1);

      // Practice: the module opens in training mode.
      await page.getByTestId('formation-module3').getByRole('button', { name: "S'entraîner en mode formation" }).click();
      await page.getByTestId('module-module3').waitFor();
      expect(await page.getByText('Mode formation — Données fictives isolées').isVisible()).toBe(true);
    } finally {
      await contexte.close();
    }
  }, 300_000);
});
