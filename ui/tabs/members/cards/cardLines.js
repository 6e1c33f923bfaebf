// What a member's card says, from the member's card record: the name, the class or position
// under its caption, the member's own number under its kind, and the initial that stands in
// for a missing photo.
import { isShowablePhoto } from '../../../lib/photoAddress.js';

// The kind of number a card shows, in the order the service picks the card's code.
const numberCaptions = [
  ['nisn', 'NISN'],
  ['nis', 'NIS'],
  ['nip', 'NIP'],
  ['nik', 'NIK'],
];

/**
 * { name, groupCaption, group, numberCaption, number, initial, photo }: `number` is the member's
 * own number, else the card's code (a staff member's NIK, else the member code), captioned by its
 * kind; `photo` the photo's address when it is one an image may load, else ''.
 */
export function cardLines(card) {
  const student = card.memberType === 'student';
  const name = card.name.trim();
  const number = card.cardNumber || card.cardCode;
  return {
    name,
    groupCaption: student ? 'Kelas' : 'Jabatan',
    group: card.group || '-',
    numberCaption: numberCaptions.find(([field]) => number && number === card[field])?.[1] ?? 'No. Anggota',
    number: number || '-',
    initial: (name.match(/\p{L}|\p{N}/u)?.[0] ?? '?').toLocaleUpperCase('id-ID'),
    photo: isShowablePhoto(card.photoUrl) ? card.photoUrl.trim() : '',
  };
}
