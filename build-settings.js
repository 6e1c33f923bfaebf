// Settings fixed when the web app is built: the default service address (from the
// KAWIRA_SERVICE_URL environment variable, else the release address) and the demo school of
// config/demo.env, which the local service's demo seed shares.
import { readFileSync } from 'node:fs';

export const releaseServiceUrl = 'https://perpustakaan.kawira.id/api';

/** The KEY=VALUE lines of config/demo.env ('#' starts a comment line). */
export function readDemoEnv() {
  const values = {};
  const text = readFileSync(new URL('./config/demo.env', import.meta.url), 'utf8');
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim();
    if (!trimmed || trimmed.startsWith('#')) continue;
    const eq = trimmed.indexOf('=');
    if (eq > 0) values[trimmed.slice(0, eq).trim()] = trimmed.slice(eq + 1).trim();
  }
  return values;
}

/** The values the app reads from "virtual:kawira-build-settings". */
export function buildSettings(env = process.env) {
  const demo = readDemoEnv();
  const serviceUrl = env.KAWIRA_SERVICE_URL || releaseServiceUrl;
  return {
    defaultServiceUrl: serviceUrl,
    serviceDomain: new URL(serviceUrl).hostname,
    demoSchoolCode: demo.KAWIRA_DEMO_SCHOOL_CODE ?? '',
    demoApiToken: demo.KAWIRA_DEMO_API_TOKEN ?? '',
    demoLogin: demo.KAWIRA_DEMO_LOGIN ?? '',
    demoPassword: demo.KAWIRA_DEMO_PASSWORD ?? '',
  };
}
