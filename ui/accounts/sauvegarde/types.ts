// What the open backup dialog is doing (the passphrase stays inside the dialog, never here).

export type DialogueSauvegarde = { mode: 'export' } | { mode: 'import'; texteFichier: string };
