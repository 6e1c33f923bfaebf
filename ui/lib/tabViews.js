// Which document tabs have their view mounted in the work area. The root reports each view as
// it mounts and ends; a command that has just opened a tab waits here before it sends an event
// that the new view must receive.
const mountedTabIds = new Set();
const waiting = new Map();

/** Called by the root once the view of tab `id` is mounted (its event handlers attached). */
export function tabViewMounted(id) {
  mountedTabIds.add(id);
  for (const resolve of waiting.get(id) ?? []) resolve();
  waiting.delete(id);
}

/** Called by the root when the view of tab `id` has ended. */
export function tabViewUnmounted(id) {
  mountedTabIds.delete(id);
}

/** Resolves once the view of tab `id` is mounted: at once when it already is. */
export function whenTabViewMounted(id) {
  if (mountedTabIds.has(id)) return Promise.resolve();
  return new Promise((resolve) => {
    if (!waiting.has(id)) waiting.set(id, []);
    waiting.get(id).push(resolve);
  });
}
