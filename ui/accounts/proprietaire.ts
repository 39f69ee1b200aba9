// Creation of the owner account: salted PIN hash, account, organisation identity and the first
// journal entry, stored together.
import { genererSelHex, genererUuid, hacherSecret } from '../records/crypto';
import { appliquerEcritures, type Compte } from '../records/db';
import { CLE_STRUCTURE, type StructureOrganisme } from '../records/structure/structure';

/**
 * Stores the owner account, the identity and the "INITIALISATION" entry and returns the account.
 * The three writes share one transaction so a failure leaves the installation uninitialised
 * rather than with an owner but no identity or journal.
 */
export async function enregistrerCompteProprietaire(identifiant: string, pin: string, identite: StructureOrganisme): Promise<Compte> {
  const sel = genererSelHex(16);
  // Hashed before the transaction opens: awaiting WebCrypto inside it would let it commit.
  const empreinte = await hacherSecret(pin, sel);
  const compte: Compte = {
    id: genererUuid(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: identite.signataireNom || identifiant,
    role: 'proprietaire',
    sel_hex: sel,
    pin_hash_hex: empreinte,
    actif: true,
    cree_le: new Date().toISOString(),
  };
  await appliquerEcritures({
    entrees: [
      { store: 'comptes', entree: compte },
      { store: 'parametres', entree: { cle: CLE_STRUCTURE, valeur: identite } },
    ],
    journal: [{ utilisateur: identifiant, action: 'INITIALISATION', cible: 'appareil_maitre', details: identite.nomOrganisme }],
  });
  return compte;
}
