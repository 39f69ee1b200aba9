// Pictograms of the set under icones/, drawn as decorative images (hidden from assistive
// technology; the control that holds one carries the accessible name).

export function Icone({ nom, taille = 20, classe }: { nom: string; taille?: number; classe?: string }) {
  return (
    <img
      class={classe ? `quorix-icone ${classe}` : 'quorix-icone'}
      src={`./icones/${nom}.svg`}
      alt=""
      aria-hidden="true"
      width={taille}
      height={taille}
    />
  );
}

/** One pictogram, 20 px unless told. */
export function icone(nom: string, taille = 20) {
  return <Icone nom={nom} taille={taille} />;
}
