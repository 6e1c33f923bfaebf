// Window-wide keyboard shortcuts of the frame. A key pressed while a dialog is open belongs
// to the dialog, so shortcuts stay silent then.
import { onMounted, onUnmounted } from 'vue';
import { isDialogOpen } from './dialogs.js';

/**
 * For the component's life, runs `action` when a key press matches `keys` ({ key, ctrlKey })
 * and no dialog is open; the browser's own use of the key (F5 reload, F3 find) is suppressed.
 */
export function useShortcut({ key, ctrlKey = false }, action) {
  const onKeydown = (event) => {
    if (event.key !== key || event.ctrlKey !== ctrlKey || event.altKey || event.metaKey) return;
    if (isDialogOpen()) return;
    event.preventDefault();
    action();
  };
  onMounted(() => window.addEventListener('keydown', onKeydown));
  onUnmounted(() => window.removeEventListener('keydown', onKeydown));
}
