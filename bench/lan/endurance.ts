// The soak of several devices, long: the real LAN server, the main device's cycle (interface code
// over fake IndexedDB) and three collaborator phones (the real LAN client) making random changes of
// a few records while the server is killed and restarted, sharing is cut off and on, pulls are
// delayed and publishes held. Prints the operations, restarts, conflicts and the changes lost.
// Never fails; a loss is printed with the seed that replays it.
// Usage (after a build of quorix-lan-dev):
//   node bench/lancer.mjs bench/lan/endurance.ts [minutes=10] [graine]
import { lancerEndurance } from '../../tests/unit/lan/endurance/scenario.test-util';
import { afficherCharge } from '../banc';

export default async function principal(args: string[]): Promise<void> {
  const minutes = Number(args[0]) > 0 ? Number(args[0]) : 10;
  const graine = Number(args[1]) || Math.floor(Math.random() * 2 ** 31);
  console.log(`Endurance de l'équipe : ${minutes} min, graine ${graine}`);
  afficherCharge('au départ');
  const debut = performance.now();
  const b = await lancerEndurance({ graine, dureeMs: minutes * 60_000, journal: (l) => console.log(`  ${l}`) });
  console.log(`  durée réelle : ${((performance.now() - debut) / 60_000).toFixed(1)} min`);
  afficherCharge('à la fin');
  console.log(`  opérations des appareils : ${b.operations}`);
  console.log(`  modifications dites enregistrées : ${b.ditesEnregistrees}`);
  console.log(`    dans les données du maître : ${b.dansLesDonnees}, remplacées par une modification faite dessus : ${b.remplaces}, en conflit (en attente ou tranché) : ${b.enConflit}`);
  console.log(`  redémarrages du programme (serveur tué) : ${b.redemarrages}, coupures du partage : ${b.coupuresPartage}`);
  console.log(`  conflits : ${b.conflits} (${b.conflitsRegles} tranchés pendant l'essai)`);
  console.log(`  modifications restées en file sur les téléphones : ${b.reportes}`);
  console.log(`  modifications d'un téléphone depuis un formulaire ouvert avant un rafraîchissement : ${b.depuisFormulaire}`);
  console.log(`  exemples modifiés sur un téléphone : ${b.exemplesModifies}, restés exemples : ${b.exemplesRestes}`);
  console.log(`  modifications perdues : ${b.perdus.length}${b.perdus.length > 0 ? ` — rejouer avec la graine ${graine}` : ''}`);
}
