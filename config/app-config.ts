// Build-time identity of the program, shared by the interface build and the native host
// (CMake reads the same JSON file), so the page and the host never disagree.
import appJson from './app.json' with { type: 'json' };

export interface AppConfig {
  productName: string;
  version: string;
  identifier: string;
  description: string;
  csp: [string, string][];
  cspPageOnlyConnect: string;
  links: { whatsappPrefix: string; publisherPrefixes: string[]; supportWhatsapp: string };
}

export const appConfig = appJson as unknown as AppConfig;

/** The policy as the page's meta element states it (the header omits the page-only entries). */
export function cspForPage(config: AppConfig = appConfig): string {
  return config.csp
    .map(([directive, sources]) =>
      directive === 'connect-src' ? `${directive} ${sources} ${config.cspPageOnlyConnect}` : `${directive} ${sources}`,
    )
    .join('; ');
}
