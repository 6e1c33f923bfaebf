// The copies of the title the label tab prints for: one label per copy, each carrying that
// copy's own number, so a scan of the label at the desk names exactly that copy.
import { ref } from 'vue';
import { listCopies } from '../../api/books.js';
import { failureText } from '../../api/client.js';

/**
 * `state` is "none" (no title chosen: the sample label), "loading", "ready" or "failed" (then
 * `failure` says why). `load(id)` asks for a title's copies; only the answer for the title
 * chosen last is taken.
 */
export function useTitleCopies() {
  const copies = ref([]);
  const state = ref('none');
  const failure = ref('');
  let titleId = null;

  async function load(id) {
    titleId = id;
    copies.value = [];
    failure.value = '';
    state.value = 'loading';
    try {
      const list = await listCopies(id);
      if (titleId !== id) return;
      copies.value = list;
      state.value = 'ready';
    } catch (error) {
      if (titleId !== id) return;
      console.error('Fetch copies error:', error);
      failure.value = failureText(error, 'Daftar eksemplar judul ini gagal dimuat.');
      state.value = 'failed';
    }
  }

  const reload = () => (titleId === null ? Promise.resolve() : load(titleId));

  return { copies, state, failure, load, reload };
}
