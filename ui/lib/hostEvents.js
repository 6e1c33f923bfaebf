// What the desktop host tells the page on its own, as window events: a system close to be put
// to the operator first, and where an export the host saved went. Outside the host neither
// ever arrives.
import { onMounted, onUnmounted } from 'vue';

export const hostEvents = Object.freeze({
  // Cancelable: a listener that calls preventDefault() keeps the window open and answers later
  // by closing it through the bridge, or not at all to stay.
  closeRequested: 'kawira:close_requested',
  // detail { saved: path } or { error: text }
  exportFinished: 'kawira:export_finished',
});

/** Attaches `handler` to the host event `name` for the component's life. */
export function useHostEvent(name, handler) {
  onMounted(() => window.addEventListener(name, handler));
  onUnmounted(() => window.removeEventListener(name, handler));
}

/** The operator's notice for an export's end: { icon, title, text }. */
export function exportNotice(detail) {
  if (typeof detail?.saved === 'string' && detail.saved) {
    return { icon: 'success', title: 'Ekspor Selesai', text: `Berkas ekspor disimpan di ${detail.saved}` };
  }
  const reason = typeof detail?.error === 'string' && detail.error ? detail.error : 'alasan tidak diketahui';
  return { icon: 'error', title: 'Ekspor Gagal', text: `Berkas ekspor gagal disimpan: ${reason}` };
}
