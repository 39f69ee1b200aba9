// The invitation just generated: code, link, message, copy and WhatsApp buttons, QR code.
import { copierTexte } from '../../base/presse-papiers';
import { ouvrirWhatsApp } from '../../base/whatsapp';
import { lienInvitation, messageInvitation, type Invitation } from '../invitations';
import { qrCodeSvg, texteTropLongPourQr } from '../qr';
import { MESSAGES_EQUIPE } from './regles';

interface Proprietes {
  invitation: Invitation;
  /** The LAN server's base address while sharing is on; empty otherwise. */
  urlServeur: string;
  nomApplication: string;
  nomReseau: string;
  nomInvitant: string;
  onMessage: (message: string) => void;
}

export const MESSAGE_LIEN_APRES_PARTAGE =
  "Le lien et le QR Code de l'invitation apparaîtront dès que le partage Wi-Fi local sera actif (ils sont construits sur l'adresse du serveur).";
export const MESSAGE_LIEN_TROP_LONG =
  "Lien d'invitation trop long pour un QR Code : partagez le lien ou le message à la place.";

export function BlocInvitation({ invitation, urlServeur, nomApplication, nomReseau, nomInvitant, onMessage }: Proprietes) {
  // The link is always built on the server's current address: the window's own address is
  // one no phone can open.
  const lien = urlServeur ? lienInvitation(urlServeur, invitation.code) : '';
  const affichee = { ...invitation, lien_local: lien };
  const message = lien ? messageInvitation(nomApplication, affichee, nomReseau, nomInvitant) : '';
  const trop = lien !== '' && texteTropLongPourQr(lien);

  return (
    <section class="quorix-carte quorix-equipe-bloc quorix-invitation" data-testid="bloc-invitation" aria-label="Invitation générée">
      <div class="quorix-invitation-texte">
        <p class="quorix-invitation-code" data-testid="code-invitation-genere">{`Code d'invitation 15 minutes : ${invitation.code}`}</p>
        {lien ? (
          <>
            <p class="quorix-invitation-lien" data-testid="lien-invitation-genere">{`Lien exact : ${lien}`}</p>
            {/* Scrolls when long: focusable so a keyboard can scroll it too. */}
            <pre class="quorix-invitation-message" tabIndex={0} role="region" aria-label="Message d'invitation">
              {message}
            </pre>
            <div class="quorix-equipe-boutons">
              <button
                type="button"
                class="quorix-bouton"
                onClick={async () => {
                  await copierTexte(lien);
                  onMessage(MESSAGES_EQUIPE.lienCopie);
                }}
              >
                Copier le lien
              </button>
              <button
                type="button"
                class="quorix-bouton"
                onClick={async () => {
                  await copierTexte(message);
                  onMessage(MESSAGES_EQUIPE.messageCopie);
                }}
              >
                Copier l'invitation
              </button>
              <button
                type="button"
                class="quorix-bouton quorix-bouton-principal"
                onClick={() => void ouvrirWhatsApp(message, invitation.telephone_whatsapp).catch(() => undefined)}
              >
                Envoyer sur WhatsApp
              </button>
            </div>
          </>
        ) : (
          <p class="quorix-texte-discret" data-testid="lien-invitation-attente">
            {MESSAGE_LIEN_APRES_PARTAGE}
          </p>
        )}
      </div>
      {lien && (
        <figure class="quorix-invitation-qr">
          {trop ? (
            <p role="alert">{MESSAGE_LIEN_TROP_LONG}</p>
          ) : (
            <img
              src={qrCodeSvg(lien, 200)}
              width={176}
              height={176}
              alt={`QR Code invitation ${invitation.code}`}
              data-testid="qr-invitation-wifi"
            />
          )}
          <figcaption>Scanner pour rejoindre</figcaption>
        </figure>
      )}
    </section>
  );
}
