// What the desk shows of the identified member (a desk member record, records.js).

/** "NISN: …" for a pupil, "NIP: …" for anyone else; "-" when the member has no such number. */
export function identityLine(member) {
  if (member.memberType === 'student') return `NISN: ${member.nisn || member.nis || '-'}`;
  return `NIP: ${member.nip || member.nik || '-'}`;
}

/** The card number the member is looked up by again (after a return or a payment); '' when none. */
export function cardCodeOf(member) {
  if (member.memberType === 'student') return member.nisn || member.nis || '';
  return member.nip || member.nik || '';
}

/** The letter in the avatar when there is no photo. */
export function avatarLetter(member) {
  return member.name ? String(member.name).charAt(0) : 'A';
}

/** The line under the name: the class, else the position, else "Aktif". */
export function groupLine(member) {
  return member.className || member.jobTitle || 'Aktif';
}
