// The five-question evaluation of a module, generated from its definition.
import type { DefinitionModule } from '../../records/catalogue';

export interface Question {
  id: string;
  enonce: string;
  options: readonly [string, string, string];
  bonneIndex: number;
}

/** The first mandatory field's label, else the first field's, else "Référence". */
export function champCle(module: DefinitionModule): string {
  return (module.champs.find((c) => c.obligatoire) ?? module.champs[0])?.libelle || 'Référence';
}

/** The first declared document's name, else "Document " + name + " A4". */
export function documentCle(module: DefinitionModule): string {
  return module.documents[0]?.nom || `Document ${module.nom} A4`;
}

export function genererQuestions(module: DefinitionModule): Question[] {
  const n = module.nom;
  return [
    {
      id: 'q1',
      enonce: `Quel objet métier principal gère le module « ${n} » ?`,
      options: [module.objetCentral, 'Un compte cloud distant', "Un réglage d'imprimante système"],
      bonneIndex: 0,
    },
    {
      id: 'q2',
      enonce: `Lequel de ces champs appartient au formulaire du module « ${n} » ?`,
      options: ['Clé API distante', champCle(module), 'Mot de passe serveur'],
      bonneIndex: 1,
    },
    {
      id: 'q3',
      enonce: 'Quel document officiel ce module permet-il d\'éditer ?',
      options: ['Aucun document', documentCle(module), 'Une page web externe'],
      bonneIndex: 1,
    },
    {
      id: 'q4',
      enonce: 'Où sont enregistrées vos données saisies en mode formation ?',
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        'Sur un serveur externe sur Internet',
      ],
      bonneIndex: 0,
    },
    {
      id: 'q5',
      enonce: "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        'Attendre une connexion Internet obligatoire',
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        'Supprimer la base locale avant chaque saisie',
      ],
      bonneIndex: 1,
    },
  ];
}
