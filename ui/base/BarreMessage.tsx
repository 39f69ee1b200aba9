// The message bar of a screen: what the last action gave. Its text sits in a live region that is
// there before any text arrives, so screen readers read each new message; a new message out of
// sight is scrolled into view, or, for a bar that sticks under the header, is in view wherever the
// user is in its screen (a long list keeps its place); "Fermer" never breaks inside its word.
import { useRef } from 'preact/hooks';
import { useAmenerEnVue } from './en-vue';
import './barre-message.css';

export interface ProprietesBarreMessage {
  /** The message; the bar shows only while it is not empty. */
  message: string;
  onFermer(): void;
  /** Test id of the visible bar. */
  testId: string;
  /** The screen's own look of the bar. */
  classe?: string;
  /** The bar sticks under the header while its screen scrolls, instead of scrolling the page to it. */
  collante?: boolean;
}

export function BarreMessage(p: ProprietesBarreMessage) {
  const barre = useRef<HTMLDivElement>(null);
  useAmenerEnVue(barre, p.collante ? '' : p.message);
  const visible = p.message !== '';
  return (
    <div
      ref={barre}
      class={
        'quorix-barre-message' +
        (visible ? '' : ' quorix-barre-message-vide') +
        (p.collante ? ' quorix-barre-message-collante' : '') +
        (p.classe ? ' ' + p.classe : '')
      }
      data-testid={visible ? p.testId : undefined}
    >
      <span role="status">{p.message}</span>
      {visible && (
        <button type="button" class="quorix-bouton-discret" onClick={p.onFermer}>
          Fermer
        </button>
      )}
    </div>
  );
}
