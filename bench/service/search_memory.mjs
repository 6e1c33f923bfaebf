// Resident memory of the local service under a stream of distinct searches that match nothing,
// the load that once grew it without end: every search is kept for paging, so only the cache's
// bound holds the memory. Prints the resident size before, after each round and at the end;
// asserts nothing about them.
// Usage: node bench/service/search_memory.mjs [searches per round] [rounds]
//        (KAWIRA_SERVICE_BIN as for tests/e2e)
import { readFileSync } from 'node:fs';
import { Agent, request } from 'node:http';
import { startLocalService } from '../../tests/e2e/harness.js';
import { signInAtService } from '../../tests/e2e/deskSession.js';

const perRound = Number(process.argv[2] ?? 120000);
const rounds = Number(process.argv[3] ?? 2);
const CONNECTIONS = 16;

const residentMiB = (pid) =>
  Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/)[1]) / 1024;
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

function get(agent, url, token) {
  return new Promise((resolve, reject) => {
    const req = request(url, { agent, headers: { Authorization: `Bearer ${token}` } }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    });
    req.on('error', reject);
    req.end();
  });
}

const service = await startLocalService();
try {
  const { token } = await signInAtService(service.apiUrl);
  const agent = new Agent({ keepAlive: true, maxSockets: CONNECTIONS });
  const search = (n) => `${service.apiUrl}/modules/perpustakaan/books?page=1&per_page=15&search=zqx${n.toString(36)}`;
  // One search first, so the figure before counts the connections' own start-up.
  await get(agent, search(0), token);
  const before = residentMiB(service.pid);
  console.log(`service resident before: ${before.toFixed(1)} MiB (load average ${load()})`);
  let next = 1;
  for (let round = 1; round <= rounds; round++) {
    const last = next + perRound;
    const started = performance.now();
    let refused = 0;
    await Promise.all(
      Array.from({ length: CONNECTIONS }, async () => {
        while (next < last) if ((await get(agent, search(next++), token)) !== 200) refused += 1;
      }),
    );
    const seconds = (performance.now() - started) / 1000;
    const now = residentMiB(service.pid);
    console.log(
      `after ${(round * perRound).toLocaleString('en')} distinct searches: ${now.toFixed(1)} MiB ` +
        `(${(now - before >= 0 ? '+' : '') + (now - before).toFixed(1)} MiB; ${Math.round(perRound / seconds)} req/s; ` +
        `${refused} not 200; load average ${load()})`,
    );
  }
  agent.destroy();
} finally {
  await service.stop();
}
