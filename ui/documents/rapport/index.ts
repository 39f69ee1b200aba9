// The monthly A4 report: its definition (pure) and the home screen's operation. Imported lazily.
export { construireRapportMensuel, nomFichierRapport, titreRapport, type OptionsRapport } from './construction';
export { rapportMensuel, type OptionsRapportMensuel } from './operations';
