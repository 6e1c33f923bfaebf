// The page's handle on its desktop window. Every call is a request to the
// host through the bridge that the host injects before the page's own
// scripts; outside the desktop host each call rejects, and callers fall back.

const bridgeMissing = 'Jembatan host tidak tersedia: halaman tidak berjalan di jendela desktop.';

function invoke(operation, args = {}) {
  const host = globalThis.kawiraHost;
  if (!host || typeof host.invoke !== 'function') return Promise.reject(new Error(bridgeMissing));
  return host.invoke(operation, { ...args, label: host.windowLabel });
}

function windowHandle(label) {
  const call = (operation) => () => invoke(operation, { label });
  return Object.freeze({
    label,
    minimize: call('minimize'),
    maximize: call('maximize'),
    unmaximize: call('unmaximize'),
    toggleMaximize: call('toggle_maximize'),
    close: call('close'),
    startDragging: call('start_dragging'),
    isMaximized: call('is_maximized'),
    isMinimized: call('is_minimized'),
    isFocused: call('is_focused'),
    isVisible: call('is_visible'),
    isResizable: call('is_resizable'),
    innerSize: call('inner_size'),
    outerPosition: call('outer_position'),
    scaleFactor: call('scale_factor'),
    currentMonitor: call('current_monitor'),
    availableMonitors: call('available_monitors'),
    theme: call('theme'),
    title: call('title'),
  });
}

/** The window that holds this document (the host tells its label: "main"). */
export function getCurrentWindow() {
  return windowHandle(globalThis.kawiraHost?.windowLabel ?? 'main');
}

/** Any request by operation name, for operations without a method here. */
export function invokeWindowOperation(operation, args) {
  return invoke(operation, args);
}
