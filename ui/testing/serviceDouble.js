// A scripted HTTP service on loopback for unit tests: real sockets, real headers, answers
// chosen per path. Records every request (preflights excluded) for assertions.
import { createServer } from 'node:http';

/**
 * Starts a server; `routes` maps "METHOD /path" to (request, body) => { status, body } (or a
 * promise of it) or to 'hang' (never answers). Unknown routes answer 404 with a message.
 * `host`: the address to listen on and to name in `origin` (this computer's loopback unless given).
 */
export async function startServiceDouble(routes, { host = '127.0.0.1' } = {}) {
  const requests = [];
  const hanging = new Set();
  const server = createServer((req, res) => {
    res.setHeader('Access-Control-Allow-Origin', '*');
    res.setHeader('Access-Control-Allow-Headers', 'Authorization, X-School-Id, Content-Type, Accept');
    res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT, PATCH, DELETE, OPTIONS');
    if (req.method === 'OPTIONS') {
      res.writeHead(204).end();
      return;
    }
    let raw = '';
    req.on('data', (chunk) => (raw += chunk));
    req.on('end', async () => {
      const url = new URL(req.url, 'http://localhost');
      const body = raw ? JSON.parse(raw) : undefined;
      requests.push({ method: req.method, path: url.pathname, query: url.searchParams, headers: req.headers, body });
      const route = routes[`${req.method} ${url.pathname}`];
      if (route === 'hang') {
        hanging.add(res);
        return;
      }
      const answer = route ? await route(req, body) : { status: 404, body: { message: 'Rute tidak ditemukan.' } };
      res.writeHead(answer.status ?? 200, { 'Content-Type': 'application/json' });
      res.end(answer.body === undefined ? '' : JSON.stringify(answer.body));
    });
  });
  await new Promise((resolve) => server.listen(0, host, resolve));
  const { port } = server.address();
  return {
    origin: `http://${host}:${port}`,
    baseUrl: `http://${host}:${port}/api`,
    requests,
    async stop() {
      for (const res of hanging) res.destroy();
      // Only idle connections are cut: a view unmounted a moment ago may still have a request
      // under way, and a reset connection would reach it as a network failure after its test.
      const closed = new Promise((resolve) => server.close(resolve));
      server.closeIdleConnections();
      await closed;
    },
  };
}
