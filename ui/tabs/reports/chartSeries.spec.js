import { describe, expect, it } from 'vitest';
import { dailyChartData, ddcChartData } from './chartSeries.js';

describe('daily chart', () => {
  it('labels the days oldest first and keeps loans and returns apart', () => {
    const data = dailyChartData({
      dailyCirculation: [
        { date: '2025-03-01', loans: 4, returns: 1 },
        { date: '2025-03-02', loans: 0 },
      ],
    });
    expect(data.labels).toEqual(['01 Mar', '02 Mar']);
    expect(data.datasets.map((set) => [set.label, set.data])).toEqual([
      ['Peminjaman', [4, 0]],
      ['Pengembalian', [1, 0]],
    ]);
  });

  it.each([[undefined], [{}], [{ dailyCirculation: [] }], [{ dailyCirculation: 'x' }]])('no chart for %j', (record) => {
    expect(dailyChartData(record)).toBeNull();
  });
});

describe('DDC chart', () => {
  it('names each class with its label', () => {
    const data = ddcChartData({
      loansByDdc: [
        { class: '000', label: 'Karya Umum', loans: 2 },
        { class: '100', loans: 1 },
        { class: '900', label: 'Sejarah, Geografi & Biografi', loans: 4 },
      ],
    });
    expect(data.labels).toEqual(['000 Karya Umum', '100', '900 Sejarah, Geografi &…']);
    expect(data.datasets[0].data).toEqual([2, 1, 4]);
  });

  it.each([[undefined], [{ loansByDdc: [] }], [{ loansByDdc: null }]])('no chart for %j', (record) => {
    expect(ddcChartData(record)).toBeNull();
  });
});
