// The school's API token and the operator's session token. In the desktop program they live in
// the host's secret store (the desktop's keyring, or a file only the user can read), never in
// the page's local storage, so a counter PC's profile does not hand them to whoever opens it.
// In a plain browser (the dev server, the browser suite) there is no host and local storage
// keeps them as before.
import { readStored, removeStored, storageKeys, writeStored } from './storage.js';

export const secretKeys = Object.freeze([storageKeys.apiToken, storageKeys.authToken]);

/** Local storage as the store, for a page without the desktop host. */
export function localSecretStore() {
  return {
    inHost: false,
    read: async (name) => readStored(name),
    write: async (name, value) => writeStored(name, value),
    forget: async (name) => removeStored(name),
  };
}

/** The desktop host's store, reached through its bridge (`window.kawiraHost`). */
export function hostSecretStore(host) {
  const ask = (operation, args) => host.invoke(operation, { ...args, label: host.windowLabel });
  return {
    inHost: true,
    async read(name) {
      const value = await ask('secret_read', { name });
      return typeof value === 'string' ? value : '';
    },
    write: async (name, value) => void (await ask('secret_write', { name, value })),
    forget: async (name) => void (await ask('secret_forget', { name })),
  };
}

/** The host's store when the page runs in the desktop window, else local storage. */
export function chooseSecretStore(host = globalThis.kawiraHost) {
  return host && typeof host.invoke === 'function' ? hostSecretStore(host) : localSecretStore();
}

// A failed store operation is written to the console (never the value) and reported as false:
// the page goes on with what it holds in memory.
function reportFailure(error) {
  console.error('Secret store error:', error?.message ?? error);
  return false;
}

/**
 * The page's one keeper of the two secrets over `store`. `load` reads them once at start-up;
 * `current` answers at once from what was loaded or kept since, as the service client needs
 * before every request; `keep` and `forget` change memory at once and the store after.
 */
export function createSecretKeeper(store) {
  const values = new Map();

  // A value an older version left in local storage is moved into the host's store and only
  // then removed, so a failed move loses nothing: the next start tries again.
  async function loadOne(name) {
    const left = store.inHost ? readStored(name) : '';
    if (left) {
      const moved = await store.write(name, left).then(() => true, reportFailure);
      if (moved) removeStored(name);
      return left;
    }
    return store.read(name).catch((error) => (reportFailure(error), ''));
  }

  async function loadAll() {
    for (const name of secretKeys) values.set(name, await loadOne(name));
    return { apiToken: values.get(storageKeys.apiToken), authToken: values.get(storageKeys.authToken) };
  }

  return {
    inHost: store.inHost,
    /** Reads both anew; resolves to { apiToken, authToken } ("" for a missing one), never rejects. */
    load: loadAll,
    /** The secret `name` as the page holds it now ("" when none). */
    current(name) {
      return store.inHost ? (values.get(name) ?? '') : readStored(name);
    },
    /** Keeps `value` under `name`; resolves to whether the store took it. */
    keep(name, value) {
      values.set(name, value);
      return store.write(name, value).then(() => true, reportFailure);
    },
    /** Forgets `name`; resolves to whether the store dropped it. */
    forget(name) {
      values.set(name, '');
      return store.forget(name).then(() => true, reportFailure);
    },
  };
}

export const secrets = createSecretKeeper(chooseSecretStore());
