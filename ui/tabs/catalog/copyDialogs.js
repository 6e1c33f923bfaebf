// The copies view's questions: marking a copy lost or taking it out of the collection is asked first.
import { confirmAction, dialogColours } from '../../lib/dialogs.js';
import { holderText } from './copyRows.js';

/** Asks before copy `copy` is marked `status`; resolves true when there is nothing to ask or it is confirmed. */
export function confirmCopyChange(copy, status) {
  if (status === 'lost') {
    const text =
      copy.status === 'borrowed'
        ? `Eksemplar ${copy.barcode} sedang dipinjam ${holderText(copy)}. Pinjamannya ditutup sebagai hilang dan biaya penggantian menurut aturan peminjaman dibebankan kepada peminjam.`
        : `Eksemplar ${copy.barcode} dicatat hilang dan tidak dapat dipinjamkan.`;
    return confirmAction({
      icon: 'warning',
      title: 'Tandai Eksemplar Hilang?',
      text,
      confirmButtonText: 'Ya, Hilang',
      confirmButtonColor: dialogColours.danger,
    });
  }
  if (status === 'withdrawn') {
    return confirmAction({
      icon: 'warning',
      title: 'Keluarkan Eksemplar?',
      text: `Eksemplar ${copy.barcode} dikeluarkan dari koleksi dan tidak lagi dihitung sebagai milik perpustakaan.`,
      confirmButtonText: 'Ya, Keluarkan',
      confirmButtonColor: dialogColours.danger,
    });
  }
  return Promise.resolve(true);
}
