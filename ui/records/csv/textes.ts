// The CSV export's messages, shown as they are in the workspace's message bar.

export const texteExport = (nombre: number, messageEnregistrement: string): string =>
  `${nombre} ligne(s) CSV exportée(s). ${messageEnregistrement}`;
