// Window events by which the frame and the work views signal each other. An event reaches
// only the handlers attached when it is sent; nothing is queued. Codes for the desk are no
// events: the workspace store keeps them until the desk takes them (handToDesk).
import { onMounted, onUnmounted } from 'vue';

export const windowEvents = Object.freeze({
  // The title bar's refresh (button or F5) sends it after a successful ping. The view in front
  // reloads its data on it, the way it loads when created; views behind stay as they are.
  refreshData: 'kawira:refresh_data',
  openReturn: 'kawira:open_return',
  addBook: 'kawira:add_book',
  importBooks: 'kawira:import_books',
  exportBooks: 'kawira:export_books',
  printReport: 'kawira:print_report',
  generateDdc: 'kawira:generate_ddc',
});

/** Dispatches the event `name` on the window, with `detail` when given. */
export function sendWindowEvent(name, detail) {
  window.dispatchEvent(new CustomEvent(name, detail === undefined ? undefined : { detail }));
}

/**
 * Attaches `handler` for the component's whole life: from creation until it ends, also while
 * its tab is hidden. Call from a component's setup.
 */
export function useWindowEvent(name, handler) {
  onMounted(() => window.addEventListener(name, handler));
  onUnmounted(() => window.removeEventListener(name, handler));
}
