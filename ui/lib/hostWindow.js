// The host's window interface is its own chunk: it is fetched the first time the page needs a
// window operation (minimise, maximise, close), never at start-up.
let windowInterface = null;

/** Resolves to the host's window interface module; rejects when the host offers none. */
export function loadWindowInterface() {
  windowInterface ??= import('../host/window.js').catch((error) => {
    windowInterface = null;
    throw error;
  });
  return windowInterface;
}
