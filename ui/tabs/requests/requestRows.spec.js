import { describe, expect, it } from 'vitest';
import { requestRecord } from '../../api/records.js';
import {
  actionsFor,
  decisionNotice,
  pageCounters,
  requestCallNumber,
  requestQuery,
  requestTitle,
  deskHandOver,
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
    ['a name', { requesterName: 'Ani' }, 'Ani'],
    ['no name', { requesterName: '' }, '-'],
  ])('name: %s', (_, request, name) => {
    expect(requesterName(request)).toBe(name);
  });

  it.each([
    ['student', 'Siswa'],
    ['employee', 'Guru/Pegawai'],
    ['', 'Guru/Pegawai'],
  ])('a "%s" is "%s"', (type, text) => {
    expect(requesterKind({ requesterType: type })).toBe(text);
  });

  it.each([
    ['both', { title: 'Laskar Pelangi', callNumber: '899.221 HIR l' }, 'Laskar Pelangi', '899.221 HIR l'],
    ['a title only', { title: 'Bumi Manusia', callNumber: '' }, 'Bumi Manusia', '-'],
    ['nothing', { title: '', callNumber: '' }, '-', '-'],
  ])('title and call number: %s', (_, request, title, callNumber) => {
    expect(requestTitle(request)).toBe(title);
    expect(requestCallNumber(request)).toBe(callNumber);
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
      { title: 'Negeri 5 Menara' },
      { title: 'Reservasi Disetujui', text: 'Reservasi buku "Negeri 5 Menara" telah disetujui.', icon: 'success' },
    ],
    [
      'rejected',
      { title: 'Ronggeng' },
      { title: 'Reservasi Ditolak', text: 'Reservasi buku "Ronggeng" telah ditolak.', icon: 'info' },
    ],
    [
      'rejected',
      { title: '' },
      { title: 'Reservasi Ditolak', text: 'Reservasi buku "-" telah ditolak.', icon: 'info' },
    ],
  ])('%s %o', (status, request, notice) => {
    expect(decisionNotice(status, request)).toEqual(notice);
  });

  it('an approval that queued the member says so', () => {
    expect(decisionNotice('approved', { title: 'Laskar Pelangi' }, { memberName: 'Budi', position: 2 })).toEqual({
      title: 'Reservasi Disetujui',
      text: 'Reservasi buku "Laskar Pelangi" telah disetujui. Buku sedang tidak tersedia; Budi masuk antrean pesanan (urutan ke-2).',
      icon: 'success',
    });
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
      'no card code and no title',
      { borrower_name: 'Tanpa Kartu' },
      { memberCode: '', titleId: null, title: '', callNumber: '' },
    ],
  ])('%s', (_, request, handOver) => {
    expect(deskHandOver(requestRecord(request))).toEqual(handOver);
  });
});
