// The large school (`--seed-demo large`: 100 000 titles, 5 000 members, 1 000 000 loans) for the
// benchmarks: its names, the service seeded with it and an operator's session there.
// KAWIRA_BENCH_DB=path keeps the seeded database there and reuses it.
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demoSchool, postToService, startLocalService } from '../../tests/e2e/harness.js';

export const largeSchool = { code: `${demoSchool.code}-BESAR`, name: `${demoSchool.name} (Sekolah Besar)` };

/** The load average over 1, 5 and 15 minutes, printed beside every figure. */
export const loadAverage = async () => (await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ');

/** The local service on the large school; seeding a fresh database takes about a minute. */
export function startLargeSchool() {
  return startLocalService({
    database: process.env.KAWIRA_BENCH_DB ?? join(tmpdir(), `kawira-large-${process.pid}.db`),
    args: ['--seed-demo', 'large'],
    startTimeoutMs: 15 * 60 * 1000,
  });
}

/** Signs the demo operator in at the large school; resolves to the sign-in answer's data. */
export async function signInAtLargeSchool(service) {
  const login = await postToService(service.apiUrl, '/perpustakaan/desktop/login', {
    school_identifier: largeSchool.code,
    api_token: demoSchool.apiToken,
    login: demoSchool.login,
    password: demoSchool.password,
  });
  if (login.status !== 200) throw new Error(`sign-in at the large school: ${JSON.stringify(login.body)}`);
  return login.body.data;
}
