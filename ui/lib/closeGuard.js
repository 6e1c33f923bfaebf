// Closing the program while the desk's basket holds books would lose the scans the operator
// has not lent yet, so a close, from the title bar or from the system, asks first.
import { AudioFeedback } from '../audio/AudioFeedback.js';
import { confirmAction, dialogColours } from './dialogs.js';

let asking = null;

/** The question for a basket of `count` books, or null when nothing would be lost. */
export function closeQuestion(count) {
  return count > 0 ? `Keranjang masih berisi ${count} buku. Tutup aplikasi?` : null;
}

/**
 * Resolves true when the program may close: at once for an empty basket, else when the
 * operator confirms. A second close while the question is open joins it.
 */
export function confirmClose(basketCount) {
  const question = closeQuestion(basketCount);
  if (!question) return Promise.resolve(true);
  asking ??= (async () => {
    AudioFeedback.playWarning();
    try {
      return await confirmAction({
        icon: 'warning',
        title: 'Tutup Aplikasi?',
        text: question,
        confirmButtonText: 'Ya, Tutup',
        confirmButtonColor: dialogColours.danger,
      });
    } finally {
      asking = null;
    }
  })();
  return asking;
}
