// A file chooser drawn as a button: the label is the button, the input inside stays reachable by
// keyboard, and it is emptied after each choice so the same file can be chosen again.
import type { ComponentChildren } from 'preact';
import './choix-fichier.css';

export interface ProprietesChoixFichier {
  accept: string;
  onFichier(fichier: File): void;
  classe?: string;
  testIdLabel?: string;
  testIdInput?: string;
  desactive?: boolean;
  children: ComponentChildren;
}

export function ChoixFichier(p: ProprietesChoixFichier) {
  return (
    <label
      class={'quorix-bouton quorix-choix-fichier' + (p.classe ? ' ' + p.classe : '') + (p.desactive ? ' quorix-choix-fichier-inactif' : '')}
      data-testid={p.testIdLabel}
    >
      <input
        type="file"
        class="quorix-choix-fichier-champ"
        accept={p.accept}
        disabled={p.desactive}
        data-testid={p.testIdInput}
        onChange={(e) => {
          const champ = e.currentTarget;
          const fichier = champ.files?.[0];
          champ.value = '';
          if (fichier) p.onFichier(fichier);
        }}
      />
      {p.children}
    </label>
  );
}
