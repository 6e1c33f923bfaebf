import { describe, expect, it } from 'vitest';
import { defaultScope, isNarrowed, scopeProblem, scopeTitle } from './reportScope.js';

describe('report scope', () => {
  it.each([
    [{}, false],
    [{ period: 'last_month' }, true],
    [{ className: 'VII A' }, true],
  ])('%o narrows the dashboard: %s', (change, narrowed) => {
    expect(isNarrowed({ ...defaultScope(), ...change })).toBe(narrowed);
  });

  it.each([
    [{ period: 'this_semester' }, ''],
    [{ period: 'range', from: '2026-08-01', to: '' }, 'Isi tanggal awal dan tanggal akhir.'],
    [{ period: 'range', from: '2026-08-02', to: '2026-08-01' }, 'Tanggal akhir tidak boleh sebelum tanggal awal.'],
    [{ period: 'range', from: '2026-08-01', to: '2026-08-01' }, ''],
  ])('%o has the problem "%s"', (change, problem) => {
    expect(scopeProblem({ ...defaultScope(), ...change })).toBe(problem);
  });

  it.each([
    [{ firstDay: '2026-12-01', lastDay: '2026-12-31', className: 'VII A' }, '01 Des 2026 – 31 Des 2026 · Kelas VII A'],
    [{ firstDay: '2026-07-01', lastDay: '2026-12-31', className: '' }, '01 Jul 2026 – 31 Des 2026 · Seluruh Sekolah'],
  ])('%o is titled "%s"', (report, title) => {
    expect(scopeTitle(report)).toBe(title);
  });
});
