// Colour of a status badge, from words in the status text.

/** Badge colour; '' keeps the badge's default blue. */
export type CouleurStatut = 'vert' | 'orange' | 'rouge' | 'gris' | '';

const REGLES: readonly (readonly [Exclude<CouleurStatut, ''>, readonly string[]])[] = [
  ['vert', ['pay', 'valid', 'term', 'actif', 'service', 'confirm']],
  ['orange', ['attent', 'cours', 'bas', 'planif', 'garage', 'suivi']],
  ['rouge', ['annul', 'rejet', 'retard', 'suspend']],
  ['gris', ['archiv']],
];

/** Colour of a status: the first rule whose word appears in the lower-cased text. */
export function couleurStatut(statut: unknown): CouleurStatut {
  if (typeof statut !== 'string') return '';
  const texte = statut.toLowerCase();
  for (const [couleur, mots] of REGLES) if (mots.some((m) => texte.includes(m))) return couleur;
  return '';
}
