// The LAN server as this main device last knew it (the host commands and the cycle refresh it).
import { signal } from '@preact/signals';

/** Last known state of the LAN server, as `etat_serveur_wifi` answers it. */
export interface EtatServeurWifi {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: unknown[];
  revision: number;
  /** The server's name for the tables the main device published (see `appliquer_changements_wifi`). */
  publication?: string;
  /** Refused sign-ins by account, from the last pull (`lireTentatives`). */
  tentatives?: unknown[];
  [autre: string]: unknown;
}

export const etatServeurWifiInitial = (): EtatServeurWifi => ({
  actif: false,
  ip: '127.0.0.1',
  port: 47820,
  url_base: '',
  sessions: [],
  revision: 0,
});

export const etatServeurWifi = signal<EtatServeurWifi>(etatServeurWifiInitial());

export function reinitialiserServeurWifi(): void {
  etatServeurWifi.value = etatServeurWifiInitial();
}
