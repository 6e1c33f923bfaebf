// Several tabs may show the same view (the tab strip's plus button adds catalogue tabs). A
// ribbon command meant for "the catalogue" must act once: in the tab of that kind in front,
// else in the one of that kind that was in front most recently.
import { onUnmounted, watch } from 'vue';
import { useWorkspaceStore } from '../stores/workspace.js';

// kind → open tab ids of that kind, the most recently in front last.
const recency = new Map();

function bringForward(kind, tabId) {
  const order = (recency.get(kind) ?? []).filter((id) => id !== tabId);
  order.push(tabId);
  recency.set(kind, order);
}

function forget(kind, tabId) {
  const order = (recency.get(kind) ?? []).filter((id) => id !== tabId);
  if (order.length) recency.set(kind, order);
  else recency.delete(kind);
}

/**
 * Call from the setup of a view that several tabs may show. A view is created when its tab is
 * first brought to the front, so the tab in front at creation is the view's own. Returns a
 * function telling whether this view is the one of its `kind` that commands act in.
 */
export function useFrontTab(kind) {
  const workspace = useWorkspaceStore();
  const tabId = workspace.activeTabId;
  watch(
    () => workspace.activeTabId === tabId,
    (inFront) => {
      if (inFront) bringForward(kind, tabId);
    },
    // At once, so a command sent right after a tab change already finds the new order.
    { immediate: true, flush: 'sync' },
  );
  onUnmounted(() => forget(kind, tabId));
  return () => recency.get(kind)?.at(-1) === tabId;
}
