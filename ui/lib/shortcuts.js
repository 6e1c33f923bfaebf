// Window-wide keyboard shortcuts of the frame and the desk. A key pressed while a dialog is open
// (a message dialog or the sign-in dialog) belongs to the dialog, so shortcuts stay silent then.
import { onMounted, onUnmounted } from 'vue';
import { isDialogOpen } from './dialogs.js';

/**
 * For the component's life, runs `action` when a key press matches `keys` ({ key, ctrlKey }),
 * `when()` holds (when given: a view's key only while the view is in front) and no dialog is
 * open. The browser's own use of the key (F5 reload, F3 find) is suppressed unless `keepDefault`
 * is set.
 */
export function useShortcut({ key, ctrlKey = false, keepDefault = false, when = () => true }, action) {
  const onKeydown = (event) => {
    if (event.key !== key || event.ctrlKey !== ctrlKey || event.altKey || event.metaKey) return;
    if (!when()) return;
    if (isDialogOpen() || document.querySelector('[aria-modal="true"]')) return;
    if (!keepDefault) event.preventDefault();
    action();
  };
  onMounted(() => window.addEventListener('keydown', onKeydown));
  onUnmounted(() => window.removeEventListener('keydown', onKeydown));
}
