// Settings fixed when the web app is built: the default service address (from the
// KAWIRA_SERVICE_URL environment variable, else the release address) and the demo school of
// config/demo.env, which the local service's demo seed shares. The demo credentials are
// compiled in only when the service address is this computer (a loopback address, as for
// `make run` and the tests); a build for any other address carries none.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const releaseServiceUrl = 'https://perpustakaan.kawira.id/api';

/** The KEY=VALUE lines of config/demo.env ('#' starts a comment line). */
export function readDemoEnv() {
  const values = {};
  // A path, not a URL object: test pages replace the global URL with their own class.
  const text = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'config', 'demo.env'), 'utf8');
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim();
    if (!trimmed || trimmed.startsWith('#')) continue;
    const eq = trimmed.indexOf('=');
    if (eq > 0) values[trimmed.slice(0, eq).trim()] = trimmed.slice(eq + 1).trim();
  }
  return values;
}

/** Whether the address's host is this computer: 127.0.0.0/8, localhost or [::1]. */
export function isLoopbackUrl(url) {
  const host = new URL(url).hostname;
  return host === 'localhost' || host === '[::1]' || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host);
}

/** The values the app reads from "virtual:kawira-build-settings" (`demoEnv`: the lines of config/demo.env). */
export function buildSettings(env = process.env, demoEnv = readDemoEnv) {
  const serviceUrl = env.KAWIRA_SERVICE_URL || releaseServiceUrl;
  const demo = isLoopbackUrl(serviceUrl) ? demoEnv() : {};
  return {
    // A build for a school's own server: the rules meant for the real network apply (an
    // unencrypted service address must be confirmed at set-up).
    releaseBuild: !isLoopbackUrl(serviceUrl),
    defaultServiceUrl: serviceUrl,
    serviceDomain: new URL(serviceUrl).hostname,
    demoSchoolCode: demo.KAWIRA_DEMO_SCHOOL_CODE ?? '',
    demoApiToken: demo.KAWIRA_DEMO_API_TOKEN ?? '',
    demoLogin: demo.KAWIRA_DEMO_LOGIN ?? '',
    demoPassword: demo.KAWIRA_DEMO_PASSWORD ?? '',
  };
}
