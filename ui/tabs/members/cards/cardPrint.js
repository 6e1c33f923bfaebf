// "Cetak Kartu QR": the operator picks a class or a staff group from the groups the service holds
// and the group's cards print. The sheet and its drawers are fetched only when cards print.
import { failureText } from '../../../api/client.js';
import { listGroupCards, listMemberGroups } from '../../../api/members.js';
import { AudioFeedback } from '../../../audio/AudioFeedback.js';
import { dialogColours, showDialog, showError, showInfo, showWarning } from '../../../lib/dialogs.js';

const TITLE = 'Cetak Kartu Anggota';
const PROMPT = 'Pilih kelas atau kelompok guru untuk mencetak kartu anggota ber-barcode / QR code.';

/** A group's line in the list: its name (or what its members lack) and how many cards it prints. */
export function groupLabel(group) {
  const name = group.name || (group.memberType === 'student' ? '(Tanpa kelas)' : '(Tanpa jabatan)');
  return `${name} (${group.memberCount} kartu)`;
}

/** The list's options: pupils' classes and staff groups apart, each keyed by its place in `groups`. */
export function groupOptions(groups) {
  const part = (memberType) =>
    new Map(
      groups.flatMap((group, index) => (group.memberType === memberType ? [[String(index), groupLabel(group)]] : [])),
    );
  const options = new Map();
  for (const [memberType, caption] of [
    ['student', 'Siswa'],
    ['employee', 'Guru & Pegawai'],
  ]) {
    const entries = part(memberType);
    if (entries.size > 0) options.set(caption, entries);
  }
  return options;
}

/** Asks for the group; resolves to the chosen group, or null when the operator cancelled. */
async function chooseGroup(groups) {
  const result = await showDialog({
    icon: 'info',
    title: TITLE,
    text: PROMPT,
    input: 'select',
    inputOptions: groupOptions(groups),
    inputPlaceholder: 'Pilih kelas atau kelompok...',
    inputValidator: (value) => (value ? undefined : 'Pilih kelas atau kelompok dulu.'),
    showCancelButton: true,
    cancelButtonText: 'Batal',
    confirmButtonText: 'Cetak',
    confirmButtonColor: dialogColours.primary,
  });
  return result.isConfirmed ? groups[Number(result.value)] : null;
}

/** The whole command: the list, the choice, the group's cards and their print. */
export async function printMemberCards({ schoolName }) {
  let groups;
  try {
    groups = await listMemberGroups();
  } catch (error) {
    AudioFeedback.playError();
    showError('Gagal Memuat Kelompok', failureText(error, 'Daftar kelas dan kelompok anggota tidak dapat dimuat.'));
    return;
  }
  if (groups.length === 0) {
    showInfo(TITLE, `${PROMPT} Sekolah ini belum memiliki anggota.`);
    return;
  }
  const group = await chooseGroup(groups);
  if (!group) return;
  try {
    const cards = await listGroupCards(group);
    if (cards.length === 0) {
      AudioFeedback.playWarning();
      showWarning('Tidak Ada Kartu untuk Dicetak', 'Kelompok ini tidak lagi memiliki anggota.');
      return;
    }
    const { printCardSheet } = await import('./cardSheet.js');
    AudioFeedback.playSuccess();
    await printCardSheet({ schoolName, cards });
  } catch (error) {
    AudioFeedback.playError();
    showError('Gagal Mencetak Kartu', failureText(error, 'Kartu anggota tidak dapat dicetak.'));
  }
}
