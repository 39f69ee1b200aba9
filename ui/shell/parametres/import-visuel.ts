// `importerVisuel`: the chosen file becomes the image of one row, switched on and stored at once.
import { signal } from '@preact/signals';
import { messageParametres } from '../../base/message-parametres';
import { structure } from '../../records/structure/etat';
import { enregistrerStructure } from './enregistrement';
import { reencoderImage } from './reencodage';
import { MESSAGE_IMAGE_ILLISIBLE, MESSAGE_VISUEL_IMPORTE, avecVisuel, type ChampVisuel, type DrapeauVisuel } from './visuels';

/** The image field being imported (its row shows a busy state), or none. */
export const visuelEnCours = signal<ChampVisuel | null>(null);

/** The chosen file (the file chooser has already emptied its input, so the same file can come again). */
export async function importerVisuel(champ: ChampVisuel, drapeau: DrapeauVisuel, fichier: File | undefined): Promise<boolean> {
  if (!fichier) return false;
  visuelEnCours.value = champ;
  try {
    let dataUrl: string;
    try {
      dataUrl = await reencoderImage(fichier);
    } catch {
      messageParametres.value = MESSAGE_IMAGE_ILLISIBLE;
      return false;
    }
    const avant = structure.value;
    const r = await enregistrerStructure(avecVisuel(avant, { champ, drapeau }, dataUrl), MESSAGE_VISUEL_IMPORTE);
    if (!r.ok) {
      // Not stored: the screens go back to the identity they showed before the import.
      structure.value = avant;
      messageParametres.value = MESSAGE_IMAGE_ILLISIBLE;
    }
    return r.ok;
  } finally {
    visuelEnCours.value = null;
  }
}
