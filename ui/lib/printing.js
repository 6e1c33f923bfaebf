// Printing a view's printout. In the desktop host the page asks the host to print and names its
// paper: the web view's own print applies neither the page's @page size nor its margins, and the
// web view binds no Ctrl+P of its own. In a browser the page's own print command serves.
import { loadWindowInterface } from './hostWindow.js';

/**
 * Prints the page on `paper` ({ widthMm, heightMm, marginsMm: { top, right, bottom, left } }, the
 * same paper as the printout's @page rule). Resolves when the print has ended: false when the
 * operator cancelled the print dialog, else true. Rejects with the host's message on failure.
 */
export async function printPage(paper) {
  if (!globalThis.kawiraHost) {
    window.print();
    return true;
  }
  // The host's print sends no print events, and the views put their print rules in place on them.
  window.dispatchEvent(new Event('beforeprint'));
  try {
    const { invokeWindowOperation } = await loadWindowInterface();
    const answer = await invokeWindowOperation('print', { paper });
    return answer?.printed !== false;
  } finally {
    window.dispatchEvent(new Event('afterprint'));
  }
}
