// A spec file's page is torn down after its last case, but its timers are Node's own and live on:
// one still pending then runs with no `window` and fails the whole run. The dialog library sets
// such timers whenever a dialog opens or closes, so a file whose last case shows a dialog loses
// the race now and then. A browser cancels a page's timers when the page goes; so does this.
import { afterAll } from 'vitest';

const pending = new Set();
const node = {
  setTimeout: globalThis.setTimeout,
  setInterval: globalThis.setInterval,
  clearTimeout: globalThis.clearTimeout,
  clearInterval: globalThis.clearInterval,
};

function track(handle) {
  pending.add(handle);
  return handle;
}

function forget(handle) {
  pending.delete(handle);
}

globalThis.setTimeout = function setTimeout(callback, delay, ...args) {
  const handle = node.setTimeout(
    (...given) => {
      forget(handle);
      return callback(...given);
    },
    delay,
    ...args,
  );
  return track(handle);
};

globalThis.setInterval = function setInterval(callback, delay, ...args) {
  return track(node.setInterval(callback, delay, ...args));
};

globalThis.clearTimeout = function clearTimeout(handle) {
  forget(handle);
  node.clearTimeout(handle);
};

globalThis.clearInterval = function clearInterval(handle) {
  forget(handle);
  node.clearInterval(handle);
};

// Registered before any spec's own hooks, so with stacked hooks this runs after all of them.
afterAll(() => {
  for (const handle of pending) node.clearTimeout(handle);
  pending.clear();
});
