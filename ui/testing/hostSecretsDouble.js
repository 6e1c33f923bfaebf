// The desktop host's side of the bridge for the secret operations, for specs of the page as it
// runs in the desktop window: it keeps the secrets in memory, records every request and can
// hold its answers back, as a slow keyring would.

/** `held`: the secrets the store starts with. Install `host` as `globalThis.kawiraHost`. */
export function hostSecretsDouble(held = {}) {
  const kept = new Map(Object.entries(held));
  const requests = [];
  const failing = new Set();
  let gate = null;
  const host = {
    windowLabel: 'main',
    async invoke(operation, args) {
      requests.push({ operation, ...args });
      if (gate) await gate.promise;
      if (failing.has(operation)) throw new Error(`${operation} failed`);
      if (operation === 'secret_read') return kept.get(args.name) ?? '';
      if (operation === 'secret_write') kept.set(args.name, args.value);
      else if (operation === 'secret_forget') kept.delete(args.name);
      else throw new Error(`window.${operation} not allowed`);
      return null;
    },
  };
  return {
    host,
    kept,
    requests,
    /** Makes every later `operation` fail, as a locked keyring does. */
    fail(operation) {
      failing.add(operation);
    },
    /** Holds every answer until the returned function is called. */
    hold() {
      let release;
      gate = { promise: new Promise((resolve) => (release = resolve)) };
      return () => {
        gate = null;
        release();
      };
    },
  };
}
