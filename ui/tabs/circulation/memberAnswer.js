// Reads the member lookup's answer. The service sends either { member, active_loans, policy }
// or the member object itself (with `active_loans` and `max_quota` on it); both are accepted.
// Each `||` below is deliberate: an empty string, 0, false or null falls through to the next
// choice, so a policy of 0 books or 0 days means "not set", not "none".

import { deskDefaults } from './deskDefaults.js';

/** The member as the desk holds it, from the service's member object `m`. */
export function memberRecordFrom(m) {
  return {
    id: m.id || m.borrower_id,
    member_type: m.borrower_type || m.member_type || 'student',
    name: m.name,
    nisn: m.identifier || m.nisn || m.nis,
    nis: m.nis || m.identifier,
    nip: m.nip || m.identifier,
    nik: m.nik,
    class_name: m.class_or_position || m.class_name || m.info,
    job_title: m.class_or_position || m.job_title || m.info,
    avatar_url: m.photo_url || m.avatar_url,
    unpaid_fines_total: m.unpaid_fines_total || 0,
  };
}

/**
 * The desk's state after a member lookup answered with payload `data`:
 * { member, activeLoans, borrowQuota, loanDays }, or null when the answer names no member.
 */
export function readMemberAnswer(data) {
  const m = data?.member || data;
  if (!m || typeof m !== 'object' || !(m.id || m.name)) return null;
  return {
    // The service says beside the member why its rules refuse this member a loan now.
    member: {
      ...memberRecordFrom(m),
      lending_blocked_reason: data.lending_blocked_reason || m.lending_blocked_reason || '',
    },
    activeLoans: data.active_loans || m.active_loans || [],
    borrowQuota: data.policy?.max_borrow_books || m.max_quota || deskDefaults.borrowQuota,
    loanDays: data.policy?.loan_duration_days || deskDefaults.loanDays,
  };
}

/** "NISN: …" for a pupil, "NIP: …" for anyone else; "-" when the member has no such number. */
export function identityLine(member) {
  if (member.member_type === 'student') return `NISN: ${member.nisn || member.nis || '-'}`;
  return `NIP: ${member.nip || member.nik || '-'}`;
}

/** The card number the member is looked up by again (after a return or a payment); '' when none. */
export function cardCodeOf(member) {
  if (member.member_type === 'student') return member.nisn || member.nis || '';
  return member.nip || member.nik || '';
}

/** The letter in the avatar when there is no photo. */
export function avatarLetter(member) {
  return member.name ? String(member.name).charAt(0) : 'A';
}
