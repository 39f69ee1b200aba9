// Copies the interface pictograms from lucide-static (ISC licence) under our own names.
// Run once after changing the mapping: node tools/icons/copy-icons.mjs ; the copies are committed.
import { copyFileSync, existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const source = join(racine, 'node_modules', 'lucide-static', 'icons');
const cible = join(racine, 'ui', 'public', 'icones');

/** Our pictogram name → the lucide drawing used for it. */
const correspondance = {
  accueil: 'house', aide: 'circle-help', ajouter: 'plus', alerte: 'triangle-alert', annuler: 'undo-2',
  apercu: 'eye', archive: 'archive', balance: 'scale', banque: 'landmark', billet: 'banknote',
  'bouton-plus': 'circle-plus', cadenas: 'lock', calendrier: 'calendar', camion: 'truck', carte: 'credit-card',
  categorie: 'tags', certificat: 'award', check: 'check', 'chevron-bas': 'chevron-down',
  'chevron-droite': 'chevron-right', 'chevron-gauche': 'chevron-left', cle: 'key-round', client: 'user',
  cloche: 'bell', 'code-qr': 'qr-code', colis: 'package', compte: 'circle-user', copier: 'copy',
  corbeille: 'trash-2', crayon: 'pencil', dashboard: 'layout-dashboard', deconnexion: 'log-out',
  diplome: 'graduation-cap', document: 'file-text', dossier: 'folder', entrepot: 'warehouse', equipe: 'users',
  exporter: 'upload', facture: 'receipt', fermer: 'x', filtre: 'funnel', formation: 'book-open',
  horloge: 'clock', importer: 'download', imprimer: 'printer', info: 'info', inventaire: 'clipboard-list',
  journal: 'scroll-text', liste: 'list', menu: 'menu', 'mode-clair': 'sun', 'mode-sombre': 'moon',
  paiement: 'wallet', parametres: 'settings', partage: 'share-2', recherche: 'search',
  retour: 'arrow-left', portrait: 'rectangle-vertical', paysage: 'rectangle-horizontal', 'zoom-moins': 'zoom-out',
  'zoom-plus': 'zoom-in', largeur: 'move-horizontal', 'page-entiere': 'file', 'plein-ecran': 'maximize',
  reduire: 'minimize', externe: 'external-link',
};

mkdirSync(cible, { recursive: true });
for (const [nom, lucide] of Object.entries(correspondance)) {
  const fichier = join(source, `${lucide}.svg`);
  if (!existsSync(fichier)) throw new Error(`pictogramme introuvable : ${lucide} (pour ${nom})`);
  copyFileSync(fichier, join(cible, `${nom}.svg`));
}
writeFileSync(
  join(cible, 'LICENCE.txt'),
  'Pictogrammes tirés de Lucide (https://lucide.dev), licence ISC.\n',
);
console.log(`${Object.keys(correspondance).length} pictogrammes copiés dans ${cible}`);
