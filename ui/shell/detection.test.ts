import { describe, expect, it, vi } from 'vitest';
import { detecterModeCollaborateur } from './detection';

const json = (corps: unknown, statut = 200, type = 'application/json') =>
  new Response(JSON.stringify(corps), { status: statut, headers: { 'content-type': type } });

describe('collaborator-mode detection', () => {
  // [case, page address, marked page, host present, answer of /api/wifi/info (or an error), collaborator?]
  const cas: [string, string, boolean, boolean, Response | Error | null, boolean][] = [
    ['desktop window on its start page', 'quorix://app/index.html', false, true, null, false],
    ['desktop window even on a marked page', 'quorix://app/', true, true, null, false],
    ['plain browser without marker, path or invite', 'http://127.0.0.1:5000/', false, false, null, false],
    ['marked page, main device answers', 'http://192.168.1.5:47820/', true, false, json({ mode_principal: true }), true],
    ['marked page, server says it is not the main device', 'http://192.168.1.5:47820/', true, false, json({ mode_principal: false }), false],
    ['marked page, answer is not JSON', 'http://192.168.1.5:47820/', true, false, json({}, 200, 'text/html'), false],
    ['marked page, server unreachable', 'http://192.168.1.5:47820/', true, false, new TypeError('réseau'), false],
    ['join path, server unreachable', 'http://192.168.1.5:47820/rejoindre-equipe', false, false, new TypeError('réseau'), true],
    ['invite parameter, error status', 'http://x/?invite=%20123456%20', false, false, json({}, 500), true],
    ['desktop window opened with an invite', 'quorix://app/?invite=123456', false, true, json({ mode_principal: true }), true],
  ];

  it.each(cas)('%s', async (_, url, marquee, hote, reponse, attendu) => {
    const fetch = vi.fn(async () => {
      if (reponse instanceof Error) throw reponse;
      return reponse!;
    });
    const d = await detecterModeCollaborateur({ url, marquee, hote, fetch: fetch as unknown as typeof globalThis.fetch });
    expect(d.estSecondaire).toBe(attendu);
    expect(fetch).toHaveBeenCalledTimes(reponse === null ? 0 : 1);
    if (url.includes('invite')) expect(d.inviteParam).toBe('123456');
  });

  it('keeps the informative keys of the answer', async () => {
    const fetch = async () => json({ mode_principal: true, app_nom: 'Q', app_version: '1.0.1', structure_nom: 'Studio', revision: 7 });
    const d = await detecterModeCollaborateur({ url: 'http://h/', marquee: true, hote: false, fetch: fetch as unknown as typeof globalThis.fetch });
    expect(d).toEqual({ estSecondaire: true, inviteParam: '', app_nom: 'Q', app_version: '1.0.1', structure_nom: 'Studio', revision: 7 });
  });
});
