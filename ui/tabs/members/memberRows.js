// What a row of the member directory shows, from its member record (records.js).

export const PER_PAGE = 15;

export const memberTypes = Object.freeze({
  student: {
    placeholder: 'Cari nama, NISN, atau kelas...',
    groupHeading: 'Kelas',
  },
  employee: {
    placeholder: 'Cari nama guru, NIP, atau NIK...',
    groupHeading: 'Jabatan / Posisi',
  },
});

/** The group a tab starts on: the `type` of its params when it names one, else students. */
export function startingMemberType(params) {
  return Object.hasOwn(memberTypes, params?.type ?? '') ? params.type : 'student';
}

/** The fourth column: class, job title or position, else "-". */
export function groupOf(member) {
  return member.group || '-';
}

/** The running number of the row at `index` (from 0) of page `page` (from 1). */
export function rowNumber(page, index) {
  return (page - 1) * PER_PAGE + index + 1;
}

/** The query of one page: `search` only when the trimmed text is not empty. */
export function memberQuery({ page, memberType, searchText }) {
  const search = searchText.trim();
  return { page, per_page: PER_PAGE, type: memberType, ...(search ? { search } : {}) };
}

/** The table's state from a read page: a missing or zero total counts the rows, a missing or zero last page is 1. */
export function pageState({ rows, total, lastPage }) {
  return { members: rows, totalCount: total || rows.length, lastPage: lastPage || 1 };
}
