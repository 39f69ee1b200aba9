// Texts of the sync packages.

export const BOUTON_EXPORTER_PAQUET = 'Exporter paquet sync (.json)';
export const BOUTON_IMPORTER_PAQUET = 'Importer paquet sync (.json)';
export const ERREUR_PAQUET = 'Fichier de synchronisation invalide.';
export const ERREUR_STOCKAGE_PAQUET = "Échec d'écriture dans la base locale : le paquet n'a pas été appliqué.";
export const EN_COURS_EXPORT_PAQUET = 'Export du paquet en cours…';
export const EN_COURS_IMPORT_PAQUET = 'Import du paquet en cours…';

export function messageExportPaquet(suppressions: number): string {
  return `Paquet de synchronisation exporté (incluant ${suppressions} suppression(s)). `;
}

export function messageImportPaquet(ajoutes: number, remplaces: number, supprimes: number, conflits: number): string {
  return `Synchronisation : ${ajoutes} ajouté(s), ${remplaces} mis à jour, ${supprimes} supprimé(s), ${conflits} conflit(s) à arbitrer.`;
}
