// Creation of the owner account: salted PIN hash, account, organisation identity and the first
// journal entry, stored together.
import { genererSelHex, genererUuid, hacherSecret } from '../records/crypto';
import { executerTransaction, attendre, type Compte } from '../records/db';
import { ajouterJournalDans } from '../records/journal';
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
  await executerTransaction(['comptes', 'parametres', 'journal'], 'readwrite', async (tx) => {
    await attendre(tx.objectStore('comptes').put(compte));
    await attendre(tx.objectStore('parametres').put({ cle: CLE_STRUCTURE, valeur: identite }));
    await ajouterJournalDans(tx, identifiant, 'INITIALISATION', 'appareil_maitre', identite.nomOrganisme);
  });
  return compte;
}
