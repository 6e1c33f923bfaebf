import { describe, expect, it } from 'vitest';
import {
  SHOWN_REPORT_ROWS,
  SHOWN_SCANS,
  holderText,
  homeText,
  progressPercent,
  progressText,
  reportSections,
  scanFindings,
  scopeOptions,
  sessionStateLabel,
  shownScans,
  withScan,
} from './stocktakeRows.js';

const copy = (fields) => ({
  copyId: 1,
  barcode: 'INV-000001',
  ddcClass: '800',
  shelfLocation: '',
  status: 'available',
  borrowerName: '',
  borrowerClass: '',
  dueDate: '',
  outOfPlace: false,
  found: false,
  ...fields,
});

describe('stock-take rows', () => {
  it.each([
    ['open', 'Berjalan'],
    ['paused', 'Dijeda'],
    ['finished', 'Selesai'],
  ])('names the state %s', (status, label) => {
    expect(sessionStateLabel(status)).toBe(label);
  });

  it.each([
    [{ seen: 0, expected: 0 }, '0 / 0 eksemplar', 0],
    [{ seen: 3, expected: 4 }, '3 / 4 eksemplar', 75],
    [{ seen: 5, expected: 4 }, '5 / 4 eksemplar', 100],
  ])('counts %o', (session, text, percent) => {
    expect(progressText(session)).toBe(text);
    expect(progressPercent(session)).toBe(percent);
  });

  it.each([
    [{ ddcClass: '500', shelfLocation: 'Rak B-02' }, 'Kelas DDC 500 · Rak B-02'],
    [{ ddcClass: '500', shelfLocation: '' }, 'Kelas DDC 500'],
    [{ ddcClass: '', shelfLocation: 'Rak B-02' }, 'Rak B-02'],
  ])('says where %o belongs', (fields, text) => {
    expect(homeText(copy(fields))).toBe(text);
  });

  it.each([
    [{ borrowerName: 'Ani', borrowerClass: 'VII A', dueDate: '2025-03-05' }, 'Ani (VII A), jatuh tempo 05 Mar 2025'],
    [{ borrowerName: 'Pak Budi', borrowerClass: '', dueDate: '' }, 'Pak Budi'],
  ])('names the holder %o', (fields, text) => {
    expect(holderText(copy(fields))).toBe(text);
  });

  it.each([
    [{}, ['in_place']],
    [{ outOfPlace: true, ddcClass: '500' }, ['out_of_place']],
    [{ status: 'borrowed', borrowerName: 'Ani' }, ['on_loan']],
    [{ outOfPlace: true, status: 'borrowed', borrowerName: 'Ani' }, ['out_of_place', 'on_loan']],
    [{ found: true }, ['found']],
    [{ status: 'damaged' }, ['damaged']],
    [{ status: 'withdrawn' }, ['withdrawn']],
  ])('finds %o', (fields, keys) => {
    expect(scanFindings(copy(fields)).map((finding) => finding.key)).toEqual(keys);
  });

  it('says out of place where the copy belongs', () => {
    expect(scanFindings(copy({ outOfPlace: true, ddcClass: '500' }))[0].text).toBe('Salah tempat: milik Kelas DDC 500');
  });

  it('puts the newest scan first and a copy scanned again once, at the top', () => {
    const rows = withScan(withScan([], copy({ copyId: 1 })), copy({ copyId: 2 }));
    expect(rows.map((row) => row.copyId)).toEqual([2, 1]);
    expect(withScan(rows, copy({ copyId: 1 })).map((row) => row.copyId)).toEqual([1, 2]);
  });

  it('keeps only the newest scans in the list', () => {
    const scans = Array.from({ length: SHOWN_SCANS + 5 }, (_, i) => copy({ copyId: i + 1 }));
    const shown = shownScans(scans);
    expect(shown).toHaveLength(SHOWN_SCANS);
    expect(shown[0].copyId).toBe(SHOWN_SCANS + 5);
    let rows = shown;
    rows = withScan(rows, copy({ copyId: 999 }));
    expect(rows).toHaveLength(SHOWN_SCANS);
    expect(rows[0].copyId).toBe(999);
  });

  it('lists the report sections in order, empty ones too', () => {
    const report = { notSeen: [copy({})], onLoan: [], outOfPlace: [], found: [] };
    expect(reportSections(report).map((section) => [section.key, section.count, section.rows.length])).toEqual([
      ['not_seen', 1, 1],
      ['on_loan', 0, 0],
      ['out_of_place', 0, 0],
      ['found', 0, 0],
    ]);
  });

  it('lists the first rows of a long section and counts the rest', () => {
    const notSeen = Array.from({ length: SHOWN_REPORT_ROWS + 7 }, (_, i) => copy({ copyId: i + 1 }));
    const [section] = reportSections({ notSeen, onLoan: [], outOfPlace: [], found: [] });
    expect([section.count, section.rows.length, section.more]).toEqual([SHOWN_REPORT_ROWS + 7, SHOWN_REPORT_ROWS, 7]);
    expect(section.rows[0].copyId).toBe(1);
  });

  it('offers the choices of one scope', () => {
    const choices = [
      { scope: 'class', scopeValue: '800', label: 'Kelas DDC 800', name: 'Kesusastraan', copiesOnShelf: 4 },
      { scope: 'shelf', scopeValue: 'Rak A-01', label: 'Rak A-01', name: '', copiesOnShelf: 2 },
    ];
    expect(scopeOptions(choices, 'class')).toEqual([
      { value: '800', text: 'Kelas DDC 800 – Kesusastraan (4 eksemplar)' },
    ]);
    expect(scopeOptions(choices, 'shelf')).toEqual([{ value: 'Rak A-01', text: 'Rak A-01 (2 eksemplar)' }]);
  });
});
