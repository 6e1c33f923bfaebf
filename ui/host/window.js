// The page's handle on its desktop window. Every call is a request to the
// host through the bridge that the host injects before the page's own
// scripts; outside the desktop host each call rejects, and callers fall back.

import windowOperations from './windowOperations.json';

const bridgeMissing = 'Jembatan host tidak tersedia: halaman tidak berjalan di jendela desktop.';

function invoke(operation, args = {}) {
  const host = globalThis.kawiraHost;
  if (!host || typeof host.invoke !== 'function') return Promise.reject(new Error(bridgeMissing));
  return host.invoke(operation, { ...args, label: host.windowLabel });
}

const camelCase = (operation) => operation.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());

// One method per operation the host allows (toggle_maximize → toggleMaximize): the host's
// permission table is generated from the same list.
function windowHandle(label) {
  const methods = windowOperations.map((operation) => [camelCase(operation), () => invoke(operation, { label })]);
  return Object.freeze({ label, ...Object.fromEntries(methods) });
}

/** The window that holds this document (the host tells its label: "main"). */
export function getCurrentWindow() {
  return windowHandle(globalThis.kawiraHost?.windowLabel ?? 'main');
}

/** Any request by operation name, for operations without a method here. */
export function invokeWindowOperation(operation, args) {
  return invoke(operation, args);
}
