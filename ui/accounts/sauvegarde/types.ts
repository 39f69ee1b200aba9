// The backup dialog's state held by the shell (the passphrase stays inside the dialog, never here).

export type DialogueSauvegarde = { mode: 'export' } | { mode: 'import'; texteFichier: string };
