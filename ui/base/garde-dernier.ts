// A latest-wins guard for reloads that may overlap (the dashboard's counts, a list).

/**
 * `debut()` gives a ticket, `estDernier(ticket)` says whether no later reload started since.
 */
export function creerGardeDernier(): { debut(): number; estDernier(ticket: number): boolean } {
  let dernier = 0;
  return {
    debut: () => ++dernier,
    estDernier: (ticket) => ticket === dernier,
  };
}
