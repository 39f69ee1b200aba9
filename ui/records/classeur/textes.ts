// The Excel export's messages, shown in the workspace's message bar.

export const texteExportClasseur = (nombre: number, messageEnregistrement: string): string =>
  `${nombre} ligne(s) exportée(s) dans le classeur Excel. ${messageEnregistrement}`;
