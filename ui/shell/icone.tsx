// One pictogram of the set under icones/, drawn as a decorative image.

export function Icone({ nom, taille = 20 }: { nom: string; taille?: number }) {
  return (
    <img
      class="quorix-icone"
      src={`./icones/${nom}.svg`}
      alt=""
      aria-hidden="true"
      width={taille}
      height={taille}
    />
  );
}
