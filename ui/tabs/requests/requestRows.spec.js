import { describe, expect, it } from 'vitest';
import {
  actionsFor,
  decisionNotice,
  pageCounters,
  requestCallNumber,
  requestQuery,
  requestTitle,
  deskHandOver,
  requesterCode,
  requesterKind,
  requesterName,
  statusLabel,
  statusPillClass,
} from './requestRows.js';

describe('statusLabel and the actions of a status', () => {
  it.each([
    ['pending', 'Menunggu', 'amber', 'decide'],
    ['approved', 'Disetujui', 'emerald', 'lend'],
    ['rejected', 'Ditolak', 'rose', 'none'],
    ['cancelled', 'Dibatalkan', 'slate', 'none'],
    ['on_hold', 'on_hold', 'border', 'none'],
    ['', '', 'border', 'none'],
    [undefined, '', 'border', 'none'],
  ])('%s', (code, label, colour, actions) => {
    expect(statusLabel(code)).toBe(label);
    expect(statusPillClass(code)).toContain(colour);
    expect(actionsFor(code)).toBe(actions);
  });
});

describe('the row of a request', () => {
  it.each([
    ['borrower name', { borrower_name: 'Ani', member_name: 'Budi' }, 'Ani'],
    ['member name', { borrower_name: '', member_name: 'Budi' }, 'Budi'],
    ['no name', {}, '-'],
  ])('name: %s', (_, request, name) => {
    expect(requesterName(request)).toBe(name);
  });

  it.each([
    ['student', 'Siswa'],
    ['employee', 'Guru/Pegawai'],
    [undefined, 'Guru/Pegawai'],
  ])('a %s is "%s"', (type, text) => {
    expect(requesterKind({ borrower_type: type })).toBe(text);
  });

  it.each([
    [
      'book object',
      { book: { title: 'Laskar Pelangi', call_number: '899.221 HIR l' }, book_title: 'Lain' },
      'Laskar Pelangi',
      '899.221 HIR l',
    ],
    ['book title only', { book_title: 'Bumi Manusia' }, 'Bumi Manusia', '-'],
    ['book without title', { book: { title: '' }, book_title: 'Cadangan' }, 'Cadangan', '-'],
    ['nothing', {}, '-', '-'],
  ])('title and call number: %s', (_, request, title, callNumber) => {
    expect(requestTitle(request)).toBe(title);
    expect(requestCallNumber(request)).toBe(callNumber);
  });

  it.each([
    ['card code first', { borrower_identifier: '0081', member_identifier: 'SIS-1', nisn: '0082', nip: '1970' }, '0081'],
    ['member code', { borrower_identifier: '', member_identifier: 'SIS-1', nisn: '0082' }, 'SIS-1'],
    ['NISN', { nisn: '0082', nip: '1970' }, '0082'],
    ['NIP last', { nisn: '', nip: '1970' }, '1970'],
    ['none', { borrower_name: 'Tanpa Kartu' }, ''],
  ])('member code: %s', (_, request, code) => {
    expect(requesterCode(request)).toBe(code);
  });
});

describe('pageCounters', () => {
  const many = (count, status) => Array.from({ length: count }, (_, i) => ({ id: `${status}-${i}`, status }));
  it.each([
    ['nothing on screen', [], { pending: 0, approved: 0, rejected: 0 }],
    ['a full page of waiting requests', many(15, 'pending'), { pending: 15, approved: 0, rejected: 0 }],
    ['the five of a second page', many(5, 'pending'), { pending: 5, approved: 0, rejected: 0 }],
    [
      'a mix with cancelled and unknown statuses',
      [
        ...many(2, 'pending'),
        ...many(3, 'approved'),
        ...many(1, 'rejected'),
        ...many(4, 'cancelled'),
        ...many(1, 'on_hold'),
      ],
      { pending: 2, approved: 3, rejected: 1 },
    ],
  ])('%s', (_, requests, counters) => {
    expect(pageCounters(requests)).toEqual(counters);
  });
});

describe('the query and the notices', () => {
  it.each([
    [
      { page: 1, statusFilter: '' },
      { page: 1, per_page: 15 },
    ],
    [
      { page: 3, statusFilter: 'pending' },
      { page: 3, per_page: 15, status: 'pending' },
    ],
  ])('%o asks for %o', (state, query) => {
    expect(requestQuery(state)).toEqual(query);
  });

  it.each([
    [
      'approved',
      { book: { title: 'Negeri 5 Menara' } },
      { title: 'Reservasi Disetujui', text: 'Reservasi buku "Negeri 5 Menara" telah disetujui.', icon: 'success' },
    ],
    [
      'rejected',
      { book_title: 'Ronggeng' },
      { title: 'Reservasi Ditolak', text: 'Reservasi buku "Ronggeng" telah ditolak.', icon: 'info' },
    ],
    ['rejected', {}, { title: 'Reservasi Ditolak', text: 'Reservasi buku "-" telah ditolak.', icon: 'info' }],
  ])('%s %o', (status, request, notice) => {
    expect(decisionNotice(status, request)).toEqual(notice);
  });
});

describe('deskHandOver', () => {
  it.each([
    [
      'the card code and the title by its id',
      { borrower_identifier: '0081', book: { id: 7, title: 'Laskar Pelangi', call_number: '813 HIR l' } },
      { memberCode: '0081', titleId: 7, title: 'Laskar Pelangi', callNumber: '813 HIR l' },
    ],
    [
      'a record without the book object',
      { nisn: '0082', book_id: 8, book_title: 'Bumi Manusia' },
      { memberCode: '0082', titleId: 8, title: 'Bumi Manusia', callNumber: '' },
    ],
    [
      'no card code and no title',
      { borrower_name: 'Tanpa Kartu' },
      { memberCode: '', titleId: null, title: '', callNumber: '' },
    ],
  ])('%s', (_, request, handOver) => {
    expect(deskHandOver(request)).toEqual(handOver);
  });
});
