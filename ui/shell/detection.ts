// Collaborator-mode detection: does this page run on a collaborator device, served by the LAN
// server of the main device? The desktop window only enters that mode on a join path or with an
// invitation parameter.
import { hotePresent } from '../base/hote';
import type { DetectionCollaborateur } from '../lan/collaborateur/etat';

interface EnvironnementPage {
  url: string;
  marquee: boolean;
  hote: boolean;
  fetch: typeof fetch;
}

function environnement(): EnvironnementPage {
  return {
    url: globalThis.location?.href ?? 'http://localhost/',
    marquee: !!globalThis.document?.querySelector('meta[name="quorix-wifi-host"]'),
    hote: hotePresent(),
    fetch: (...a) => globalThis.fetch(...a),
  };
}

export async function detecterModeCollaborateur(env: EnvironnementPage = environnement()): Promise<DetectionCollaborateur> {
  const adresse = new URL(env.url);
  const invite = (adresse.searchParams.get('invite') ?? '').trim();
  const cheminRejoindre = adresse.pathname.includes('/rejoindre-equipe');
  const parLien = cheminRejoindre || invite !== '';
  const non: DetectionCollaborateur = { estSecondaire: false, inviteParam: invite };
  if (env.hote && !parLien) return non;
  if (!env.marquee && !parLien) return non;
  try {
    const reponse = await env.fetch('/api/wifi/info', { headers: { Accept: 'application/json' }, cache: 'no-store' });
    if (!reponse.ok) return { estSecondaire: parLien, inviteParam: invite };
    if (!(reponse.headers.get('content-type') ?? '').includes('application/json')) return non;
    const info = (await reponse.json()) as Record<string, unknown>;
    if (info && info.mode_principal === true) {
      const d: DetectionCollaborateur = { estSecondaire: true, inviteParam: invite };
      if (typeof info.app_nom === 'string') d.app_nom = info.app_nom;
      if (typeof info.app_version === 'string') d.app_version = info.app_version;
      if (typeof info.structure_nom === 'string') d.structure_nom = info.structure_nom;
      if (typeof info.revision === 'number') d.revision = info.revision;
      return d;
    }
  } catch {
    // Network failure or unreadable answer: fall through to the link rule.
  }
  return { estSecondaire: parLien, inviteParam: invite };
}
