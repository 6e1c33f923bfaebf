// A spec file's page is torn down after its last case, but its timers are Node's own and live on:
// one still pending then runs with no `window` and fails the whole run. The dialog library sets
// such timers whenever a dialog opens or closes, so a file whose last case shows a dialog loses
// the race now and then. A browser cancels a page's timers when the page goes; so does this.
import { afterAll } from 'vitest';

const pending = new Set();
const node = { setTimeout: globalThis.setTimeout, setInterval: globalThis.setInterval, clear: globalThis.clearTimeout };

globalThis.setTimeout = function setTimeout(callback, delay, ...args) {
  const handle = node.setTimeout(
    (...given) => {
      pending.delete(handle);
      return callback(...given);
    },
    delay,
    ...args,
  );
  pending.add(handle);
  return handle;
};

globalThis.setInterval = function setInterval(callback, delay, ...args) {
  const handle = node.setInterval(callback, delay, ...args);
  pending.add(handle);
  return handle;
};

// Node clears either kind of timer with either function.
globalThis.clearTimeout = globalThis.clearInterval = function clearTimer(handle) {
  pending.delete(handle);
  node.clear(handle);
};

// Registered before any spec's own hooks, so with stacked hooks this runs after all of them.
afterAll(() => {
  for (const handle of pending) node.clear(handle);
  pending.clear();
});
