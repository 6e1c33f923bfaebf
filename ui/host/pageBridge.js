// Injected by the desktop host into the page's own world of every top-level
// kawira:// document, before the page's scripts run. Gives the page
// `window.kawiraHost` (its window label and `invoke`) and the drag regions of
// the frameless window. Requests travel by postMessage to the host's isolated
// world, which alone can reach the host.
(() => {
  if (window.top !== window || window.kawiraHost) return;
  const origin = window.location.origin;
  const pending = new Map();
  let nextId = 1;

  function invoke(operation, args) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      window.postMessage({ kawiraBridge: 'request', id, operation, args: args ?? {} }, origin);
    });
  }

  window.addEventListener('message', (event) => {
    const data = event.data;
    if (event.source !== window || !data || data.kawiraBridge !== 'reply') return;
    const waiting = pending.get(data.id);
    if (!waiting) return;
    pending.delete(data.id);
    if (data.ok) waiting.resolve(data.value);
    else waiting.reject(new Error(String(data.error)));
  });

  Object.defineProperty(window, 'kawiraHost', {
    value: Object.freeze({ windowLabel: 'main', invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });

  // Drag regions: elements marked with data-kawira-drag-region move the window.
  const marker = 'data-kawira-drag-region';
  const clickableTags = new Set(['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY']);
  const clickableRoles = new Set(['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch', 'option']);

  function isClickable(element) {
    if (clickableTags.has(element.tagName) || element.isContentEditable) return true;
    const tabIndex = element.getAttribute('tabindex');
    if (tabIndex !== null && tabIndex.trim() !== '-1') return true;
    return clickableRoles.has(element.getAttribute('role'));
  }

  // True when the press, walked from the pressed element outwards, lands on a drag region.
  function isDragPress(event) {
    const pressed = event.target;
    for (const entry of event.composedPath()) {
      if (!(entry instanceof HTMLElement)) continue;
      const value = entry.getAttribute(marker);
      if (value === null) {
        if (isClickable(entry)) return false;
        continue;
      }
      if (value === '' || value === 'true') return entry === pressed;
      if (value === 'false') return false;
      if (value === 'deep') return true;
    }
    return false;
  }

  window.addEventListener(
    'mousedown',
    (event) => {
      if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
      if (!isDragPress(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const operation = event.detail === 2 ? 'toggle_maximize_from_drag' : 'start_dragging';
      invoke(operation, { label: 'main' }).catch(() => {});
    },
    true,
  );
})();
