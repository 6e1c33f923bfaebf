// The state of a paged list view: its search text and typing pause, the page on screen, the
// rows and totals of the newest answer, whether a page is loading and why the last load failed.
// A view renders it and says what its query holds; the request itself lives in `ui/api/`.
import { getCurrentScope, onScopeDispose, ref } from 'vue';
import { failureText } from '../api/client.js';

/**
 * `fetchPage(params)` resolves to { rows, total, lastPage } (or null for an answer of neither
 * list shape, which keeps what is shown). Options:
 * - `query({ page, searchText })`: the request's params, with the view's own filters;
 * - `searchDelay`: ms of quiet after the last key before `typeSearch` loads page 1;
 * - `failureLog`: the console prefix of a failed load ("Fetch books error:"), none when absent;
 * - `failureFallback`: the text of a failure that carries none of its own;
 * - `clearRowsOnFailure`: whether a failed load empties the list instead of keeping it;
 * - `pageFollowsAnswer`: whether `page` changes only when the asked page arrives (a list that
 *   shows its rows while it loads keeps their page number beside them);
 * - `emptyPageStepsBack`: whether a page past the first that arrives empty is asked for again
 *   one page earlier (a list that shrinks under the operator, as returns empty its last page);
 * - `matchesFieldText`: whether the list shows only answers to the text now in the field: a
 *   blank text empties it at once and asks nothing, and an answer to text since changed is
 *   dropped even before the next search leaves (a short pick list under a field).
 */
export function usePagedList(
  fetchPage,
  {
    query,
    searchDelay = 0,
    failureLog,
    failureFallback = '',
    clearRowsOnFailure = false,
    pageFollowsAnswer = false,
    emptyPageStepsBack = false,
    matchesFieldText = false,
  },
) {
  const searchText = ref('');
  const page = ref(1);
  const rows = ref([]);
  const total = ref(0);
  const lastPage = ref(1);
  const isLoading = ref(false);
  const failure = ref('');

  // Answers may arrive in any order; only the newest request's answer or failure is applied,
  // so a slow answer to an older search never replaces the rows of the text now in the field.
  let newestRequest = 0;

  async function load(pageNumber = page.value) {
    const request = ++newestRequest;
    if (!pageFollowsAnswer) page.value = pageNumber;
    isLoading.value = true;
    const asked = searchText.value;
    try {
      const answer = await fetchPage(query({ page: pageNumber, searchText: asked }));
      if (request !== newestRequest) return;
      if (matchesFieldText && searchText.value.trim() !== asked.trim()) return;
      if (emptyPageStepsBack && answer?.rows.length === 0 && pageNumber > 1) {
        load(pageNumber - 1);
        return;
      }
      if (answer) {
        page.value = pageNumber;
        rows.value = answer.rows;
        total.value = answer.total;
        lastPage.value = answer.lastPage;
      }
      failure.value = '';
    } catch (error) {
      if (request !== newestRequest) return;
      if (failureLog) console.error(failureLog, error);
      if (clearRowsOnFailure) rows.value = [];
      failure.value = failureText(error, failureFallback);
    } finally {
      if (request === newestRequest) isLoading.value = false;
    }
  }

  let pauseTimer = null;

  /** Takes the typed text and loads page 1 once the operator has paused for `searchDelay` ms. */
  function typeSearch(text) {
    searchText.value = text;
    clearTimeout(pauseTimer);
    if (matchesFieldText && !text.trim()) {
      newestRequest++;
      rows.value = [];
      isLoading.value = false;
      return;
    }
    pauseTimer = setTimeout(() => {
      pauseTimer = null;
      load(1);
    }, searchDelay);
  }

  // A view that ends sends no search it was still waiting to send.
  if (getCurrentScope()) onScopeDispose(() => clearTimeout(pauseTimer));

  return { searchText, page, rows, total, lastPage, isLoading, failure, load, typeSearch };
}
