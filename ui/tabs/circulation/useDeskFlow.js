// The counter's flow: identify a member by card, scan the books into the basket, lend them all
// in one run and take books back, and take the codes handed to the desk from elsewhere. The
// desk component renders this state; members, books and loans are the records of
// api/records.js.
import { computed, nextTick, onMounted, ref, watch } from 'vue';
import { failureText } from '../../api/client.js';
import { lookupBook, lookupMember } from '../../api/scans.js';
import { AudioFeedback } from '../../audio/AudioFeedback.js';
import { useWindowEvent, windowEvents } from '../../lib/events.js';
import { useShortcut } from '../../lib/shortcuts.js';
import { useAuthStore } from '../../stores/auth.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import { useBasketDrag } from './basketDrag.js';
import { basketEntryFrom, isCopyInBasket, isOutOfStock, refusalBeforeLookup } from './bookScan.js';
import {
  askBasketOwner,
  askWhichTitle,
  confirmDroppedLoan,
  openLendingCheck,
  showAlreadyInBasket,
  showBookNotFound,
  showCopyUnavailable,
  showDropWithoutMember,
  showHoldPlaced,
  showHoldRefused,
  showLendingFailure,
  showLendingSuccess,
  showLendingUndone,
  showMemberNotFound,
  showOutOfStock,
  showQuotaReached,
  showScanMemberFirst,
} from './deskDialogs.js';
import { deskDefaults } from './deskDefaults.js';
import { cancelLending, lendBasket, seeLoanThrough } from './deskService.js';
import { dueDatePreview } from './dueDate.js';
import { newRequestKey } from '../../lib/requestKey.js';
import { isTitleInBasket, requestedTitleRecord } from './requestedTitle.js';
import { hasCopyKeptFor, holdTitle } from './titleHolds.js';
import { useDeskHandOvers } from './useDeskHandOvers.js';
import { useDeskReturns } from './useDeskReturns.js';

/** Call from the desk component's setup; returns the state it renders and the operations it binds. */
export function useDeskFlow() {
  const memberCode = ref('');
  const bookCode = ref('');
  const currentMember = ref(null);
  const activeLoans = ref([]);
  const borrowQuota = ref(deskDefaults.borrowQuota);
  const loanDays = ref(deskDefaults.loanDays);
  // The school's closures a due date given today can fall on, sent with the member's rules.
  const closedDays = ref([]);
  // The copies kept at the counter for the member on the desk (holdRecord).
  const readyHolds = ref([]);
  const basket = ref([]);
  const isScanningMember = ref(false);
  const isScanningBook = ref(false);
  const isProcessing = ref(false);
  const { isDragging, dragIndex, isDragOver, startDrag, cancelDrag } = useBasketDrag(onLoanDrop);

  // Counts the returns recorded here, so the overdue list knows to read itself again.
  const returnsRecorded = ref(0);

  const memberInputRef = ref(null);
  const bookInputRef = ref(null);

  const workspace = useWorkspaceStore();
  watch(
    () => basket.value.length,
    (count) => workspace.setDeskBasketCount(count),
    { immediate: true },
  );

  const canLend = computed(() => !isProcessing.value && basket.value.length > 0 && currentMember.value !== null);

  async function focusMemberInput() {
    await nextTick();
    memberInputRef.value?.focus();
  }

  async function focusBookInput() {
    await nextTick();
    bookInputRef.value?.focus();
  }

  // A refused code stays in its field, selected, so the scanner's next read replaces it. The
  // dialog gives the focus back when it closes; the selection follows then.
  function selectAfter(dialog, fieldRef) {
    dialog.then(() => fieldRef.value?.selectAll());
  }

  // A rule the service leaves unset (0) is the desk's own default.
  function applyMemberAnswer(answer) {
    currentMember.value = answer.member;
    activeLoans.value = answer.activeLoans;
    borrowQuota.value = answer.borrowQuota || deskDefaults.borrowQuota;
    loanDays.value = answer.loanDays || deskDefaults.loanDays;
    closedDays.value = answer.closedDays;
    readyHolds.value = answer.readyHolds ?? [];
  }

  async function scanMember() {
    const code = memberCode.value.trim();
    if (!code) return;
    isScanningMember.value = true;
    AudioFeedback.playScanBeep();
    let answer;
    try {
      answer = await lookupMember(code);
      if (!answer) throw new Error('Data anggota tidak ditemukan.');
    } catch (error) {
      AudioFeedback.playError();
      selectAfter(showMemberNotFound(failureText(error, 'Anggota tidak ditemukan pada sistem.')), memberInputRef);
      return;
    } finally {
      isScanningMember.value = false;
    }
    await serveMember(answer, { code, fromBookField: false });
  }

  // The basket belongs to the member it was scanned for: another member's card, read into either
  // field while the basket holds books, asks whose the books are; cancelling changes nothing. The
  // same member's card again only reads the member afresh.
  async function serveMember(answer, { code, fromBookField }) {
    const field = fromBookField ? bookCode : memberCode;
    const fieldRef = fromBookField ? bookInputRef : memberInputRef;
    const current = currentMember.value;
    let keepBasket = true;
    if (current && answer.member.id !== current.id && basket.value.length > 0) {
      AudioFeedback.playWarning();
      const choice = await askBasketOwner({
        code: fromBookField ? code : undefined,
        memberName: answer.member.name,
        currentName: current.name,
        basketCount: basket.value.length,
      });
      if (!choice) {
        fieldRef.value?.selectAll();
        return;
      }
      keepBasket = choice === 'keep';
    }
    applyMemberAnswer(answer);
    if (!keepBasket) basket.value = [];
    field.value = '';
    AudioFeedback.playSuccess();
    focusBookInput();
  }

  async function scanBook() {
    const code = bookCode.value.trim();
    const refusal = refusalBeforeLookup({
      code,
      member: currentMember.value,
      activeLoans: activeLoans.value,
      basket: basket.value,
      borrowQuota: borrowQuota.value,
    });
    if (refusal === 'blank') return;
    if (refusal === 'noMember') {
      AudioFeedback.playWarning();
      showScanMemberFirst();
      focusMemberInput();
      return;
    }
    if (refusal === 'quota') {
      AudioFeedback.playError();
      selectAfter(showQuotaReached(borrowQuota.value), bookInputRef);
      return;
    }
    if (refusal === 'duplicate') {
      AudioFeedback.playWarning();
      showAlreadyInBasket();
      bookCode.value = '';
      return;
    }
    isScanningBook.value = true;
    AudioFeedback.playScanBeep();
    let scan;
    let notFound = null;
    try {
      scan = await lookupBook(code);
      if (!scan.candidates && !scan.book) throw new Error('Buku tidak ditemukan.');
    } catch (error) {
      notFound = { text: failureText(error, 'Buku tidak ditemukan.'), card: await memberCardFor(code) };
    } finally {
      isScanningBook.value = false;
    }
    if (notFound?.card) await serveMember(notFound.card, { code, fromBookField: true });
    else if (notFound) {
      AudioFeedback.playError();
      selectAfter(showBookNotFound(notFound.text), bookInputRef);
    } else await addToBasket(code, scan);
  }

  // A code of several titles is never lent on a guess: the operator picks the title. A copy that
  // is out or lost is refused here, naming who has it, rather than at lending.
  async function addToBasket(code, scan) {
    let entry = basketEntryFrom(scan);
    if (scan.candidates) {
      AudioFeedback.playWarning();
      entry = await askWhichTitle({ code, candidates: scan.candidates });
      if (!entry) {
        bookInputRef.value?.selectAll();
        return;
      }
    }
    if (isCopyInBasket(basket.value, entry.copyBarcode)) {
      AudioFeedback.playWarning();
      showAlreadyInBasket();
      bookCode.value = '';
      return;
    }
    if (scan.unavailableCopy) {
      AudioFeedback.playError();
      selectAfter(showCopyUnavailable(scan.unavailableCopy), bookInputRef);
      return;
    }
    // The copy kept for this member is theirs to take, though the shelf has none for anyone else.
    if (isOutOfStock(entry) && !hasCopyKeptFor(readyHolds.value, entry.lendingId)) {
      AudioFeedback.playError();
      const member = currentMember.value;
      const wantsHold = await showOutOfStock(entry.title, scan.holders, { holdsWaiting: scan.holdsWaiting });
      if (wantsHold && member) await holdForMember(member, entry);
      bookInputRef.value?.selectAll();
      return;
    }
    // The key goes with the entry until it leaves the basket, so lending it again is answered as a
    // repeat by the service instead of lending the book twice.
    basket.value.push({ ...entry, requestKey: newRequestKey() });
    bookCode.value = '';
    AudioFeedback.playSuccess();
    focusBookInput();
  }

  // "Pesan" in the out-of-stock dialog: the member joins the title's queue.
  async function holdForMember(member, entry) {
    const outcome = await holdTitle(member.id, entry.lendingId);
    if (outcome.reason) {
      AudioFeedback.playError();
      await showHoldRefused(outcome.reason);
      return;
    }
    AudioFeedback.playSuccess();
    await showHoldPlaced(outcome.hold ?? { memberName: member.name, title: entry.title, position: 0 });
  }

  // A member's card read into the book field (the next pupil at the counter): the member
  // answer for `code` when it names someone other than the member on screen, else null.
  async function memberCardFor(code) {
    try {
      const answer = await lookupMember(code);
      return answer && answer.member.id !== currentMember.value?.id ? answer : null;
    } catch {
      return null;
    }
  }

  // A member picked from the overdue list, by card code.
  function identifyMember(code) {
    memberCode.value = code;
    scanMember();
  }

  function removeFromBasket(position) {
    basket.value.splice(position, 1);
    AudioFeedback.playScanBeep();
  }

  function resetSession() {
    currentMember.value = null;
    activeLoans.value = [];
    readyHolds.value = [];
    basket.value = [];
    memberCode.value = '';
    bookCode.value = '';
    cancelDrag();
    focusMemberInput();
  }

  // A loan request that got no answer: the service is asked what it did under the entry's key, in
  // a dialog the operator may give up, and sent again under that key when nothing was written;
  // resolves as seeLoanThrough.
  async function settleUnansweredLoan(book, send) {
    const check = openLendingCheck(book.title);
    const settled = await seeLoanThrough(book, send, {
      gaveUp: check.gaveUp,
      onAttempt: (attempt) => check.showAttempt(attempt),
    });
    await check.close();
    return settled;
  }

  // After a run that did not lend everything: the lent rows leave the basket and join the member's
  // loans; the others stay, each with its reason on its row.
  function keepNotLent({ lent, refused }) {
    const reasons = new Map(refused.map(({ book, reason }) => [book.requestKey, reason]));
    basket.value = basket.value
      .filter((entry) => reasons.has(entry.requestKey))
      .map((entry) => ({ ...entry, refusal: reasons.get(entry.requestKey) }));
    activeLoans.value = [...activeLoans.value, ...lent.map(({ loan }) => loan).filter(Boolean)];
  }

  // "Batalkan" in the lending result: the loans undone leave the member's loans on screen.
  async function undoLending(lent) {
    const undone = await cancelLending(lent.filter(({ loan }) => loan));
    workspace.refreshFigures();
    const cancelledIds = new Set(undone.cancelled.map(({ loan }) => loan?.id));
    activeLoans.value = activeLoans.value.filter((loan) => !cancelledIds.has(loan.id));
    if (undone.kept.length > 0) AudioFeedback.playError();
    await showLendingUndone(undone);
  }

  async function processLoan() {
    if (!currentMember.value || basket.value.length === 0 || isProcessing.value) return;
    isProcessing.value = true;
    try {
      const member = currentMember.value;
      const outcome = await lendBasket({
        member,
        basket: basket.value,
        loanDays: loanDays.value,
        settleUnanswered: settleUnansweredLoan,
      });
      workspace.refreshFigures();
      const result = { memberName: member.name, ...outcome, dueDate: dueDatePreview(loanDays.value, closedDays.value) };
      if (outcome.lent.length > 0 && outcome.refused.length === 0) {
        AudioFeedback.playSuccess();
        if (await showLendingSuccess(result)) await undoLending(outcome.lent);
        resetSession();
      } else if (outcome.lent.length > 0) {
        AudioFeedback.playWarning();
        keepNotLent(outcome);
        if (await showLendingSuccess(result)) await undoLending(outcome.lent);
        focusBookInput();
      } else {
        AudioFeedback.playError();
        keepNotLent(outcome);
        showLendingFailure(outcome.refused);
      }
    } finally {
      isProcessing.value = false;
    }
  }

  // The drag has ended (and its state is cleared) by the time a drop is handled.
  async function onLoanDrop() {
    if (!currentMember.value) {
      AudioFeedback.playWarning();
      showDropWithoutMember();
      return;
    }
    if (basket.value.length === 0) return;
    const confirmed = await confirmDroppedLoan({ count: basket.value.length, memberName: currentMember.value.name });
    if (confirmed) await processLoan();
  }

  const { returnLoan, renewLoan, renewChosenLoan, quickReturn, payFines } = useDeskReturns({
    currentMember,
    activeLoans,
    applyMemberAnswer,
    onReturned: () => (returnsRecorded.value += 1),
  });

  // A code scanned elsewhere: a member's card until a member is identified, a book after that.
  function takeScannedCode(code) {
    if (currentMember.value) {
      bookCode.value = String(code);
      scanBook();
    } else {
      memberCode.value = String(code);
      scanMember();
    }
  }

  // An approved borrow request handed over from the queue: the card is read as a member's card
  // whatever the desk holds (with another member's basket on screen the desk asks whose it is),
  // and once that member is served the requested title joins the basket.
  async function takeBorrowRequest(handOver) {
    memberCode.value = String(handOver.memberCode);
    await scanMember();
    // The card stays in its field when it was refused or the question was cancelled.
    if (memberCode.value !== '' || handOver.titleId == null) return;
    if (activeLoans.value.length + basket.value.length >= borrowQuota.value) {
      AudioFeedback.playError();
      showQuotaReached(borrowQuota.value);
      return;
    }
    if (isTitleInBasket(basket.value, handOver.titleId)) {
      AudioFeedback.playWarning();
      showAlreadyInBasket();
      return;
    }
    isScanningBook.value = true;
    let scan = null;
    try {
      if (handOver.callNumber) scan = await lookupBook(handOver.callNumber);
    } catch {
      scan = null;
    } finally {
      isScanningBook.value = false;
    }
    await addToBasket(handOver.callNumber, {
      book: requestedTitleRecord(scan, handOver),
      candidates: null,
      copyBarcode: '',
      unavailableCopy: null,
    });
  }

  useDeskHandOvers({ takeScannedCode, takeBorrowRequest });

  // The keys act wherever the focus is, also while another tab is in front. Chorded keys
  // (Ctrl+F1 folds the ribbon) are not the desk's.
  useShortcut({ key: 'F1' }, focusMemberInput);
  useShortcut({ key: 'F2' }, focusBookInput);
  useShortcut({ key: 'F10' }, () => {
    if (canLend.value) processLoan();
  });
  useShortcut({ key: 'F8' }, renewChosenLoan);
  useShortcut({ key: 'Escape', keepDefault: true }, resetSession);
  useWindowEvent(windowEvents.openReturn, quickReturn);

  // Behind the sign-in dialog the fields cannot take the focus; the member field gets it as soon
  // as an operator is signed in, so the first scan is not lost.
  const auth = useAuthStore();
  watch(
    () => auth.isAuthenticated,
    (signedIn) => {
      if (signedIn) focusMemberInput();
    },
  );

  onMounted(focusMemberInput);

  return {
    memberCode,
    bookCode,
    currentMember,
    activeLoans,
    borrowQuota,
    loanDays,
    closedDays,
    readyHolds,
    basket,
    isScanningMember,
    isScanningBook,
    isProcessing,
    isDragging,
    dragIndex,
    isDragOver,
    startDrag,
    returnsRecorded,
    memberInputRef,
    bookInputRef,
    canLend,
    scanMember,
    scanBook,
    identifyMember,
    removeFromBasket,
    resetSession,
    processLoan,
    onLoanDrop,
    returnLoan,
    renewLoan,
    quickReturn,
    payFines,
  };
}
