// Hooks of a spec file that talks to a scripted loopback service: the service runs for the whole
// file, and every test starts with empty local storage, the api client pointed at the service and
// no request remembered.
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { applyServerUrl } from '../api/client.js';

/** `start` resolves to a started double; the returned handle reads its origin and requests. */
export function useScriptedService(start) {
  let started;
  beforeAll(async () => {
    started = await start();
  });
  afterAll(() => started?.stop());
  beforeEach(() => {
    localStorage.clear();
    applyServerUrl(started.origin);
    started.requests.length = 0;
  });
  return {
    get origin() {
      return started.origin;
    },
    get requests() {
      return started.requests;
    },
  };
}
