// The team screen as the frame shows it: the accounts side's screen with the LAN card, the
// invitation address and the publication of changes plugged in.
import { EcranEquipe } from '../../accounts/equipe/EcranEquipe';
import { demanderCycle } from '../../lan/maitre/cycle';
import { etatServeurWifi } from '../../lan/maitre/etat-serveur';
import { AppareilsConnectes } from '../../lan/maitre/partage/AppareilsConnectes';
import { adresseBase } from '../../lan/maitre/partage/bascule';
import { CartePartage } from '../../lan/maitre/partage/CartePartage';

const publier = () => void demanderCycle();

export function EcranEquipeCourant() {
  const serveur = etatServeurWifi.value;
  return (
    <EcranEquipe
      CartePartage={CartePartage}
      AppareilsConnectes={AppareilsConnectes}
      adresseInvitation={adresseBase}
      urlServeur={serveur.actif ? serveur.url_base : ''}
      onEquipeModifiee={publier}
    />
  );
}
