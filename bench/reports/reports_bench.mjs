// Speed of the reports view in the browser against the local service on loopback: from the
// click on the refresh button to the first paint after the dashboard figures and the 50-loan
// log have been answered and drawn again, how much of it the two requests took, and the
// client's own share (from the last answer to the paint).
// Prints the figures; asserts nothing about them.
// Usage: node bench/reports/reports_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e)
import { printSummary } from '../lib/figures.mjs';
import { withSignedInDesk } from '../lib/signedInDesk.mjs';

const rounds = Number(process.argv[2] ?? 30);

// In the page: armed before the click; resolves with { total, network } once the refresh
// spinner is gone again and the log holds its rows, at the paint after that.
async function armTimer(page) {
  await page.evaluate(() => {
    performance.clearResourceTimings();
    const button = document.querySelector('.reports-view .refresh-reports');
    window.reportsBenchTiming = new Promise((resolve) => {
      const onClick = () => {
        const started = performance.now();
        let sawLoading = false;
        const finish = () => {
          const requests = performance
            .getEntriesByType('resource')
            .filter((e) => e.startTime >= started && /\/modules\/perpustakaan\/(dashboard|loans)/.test(e.name));
          const total = performance.now() - started;
          const lastAnswer = Math.max(started, ...requests.map((e) => e.responseEnd));
          resolve({
            total,
            network: requests.reduce((sum, e) => sum + e.duration, 0),
            afterAnswer: performance.now() - lastAnswer,
          });
        };
        const observer = new MutationObserver(() => {
          const loading = document.querySelector('.reports-view .refresh-reports .fa-spin') !== null;
          if (loading) sawLoading = true;
          if (!sawLoading || loading || document.querySelectorAll('.reports-view .loan-row').length === 0) return;
          observer.disconnect();
          requestAnimationFrame(() => setTimeout(finish));
        });
        observer.observe(document.querySelector('.reports-view'), {
          childList: true,
          subtree: true,
          attributes: true,
          characterData: true,
        });
      };
      button.addEventListener('click', onClick, { capture: true, once: true });
    });
  });
}

await withSignedInDesk(async ({ page, openDesk }) => {
  await openDesk();
  await page.locator('.ribbon-tab', { hasText: 'LAPORAN' }).click();
  await page.locator('.ribbon-commands button', { hasText: 'Laporan Sirkulasi' }).click();
  await page.locator('.reports-view .loan-row').first().waitFor();

  const samples = [];
  // The first round warms the page up; it is not counted.
  for (let round = 0; round <= rounds; round += 1) {
    await armTimer(page);
    await page.locator('.reports-view .refresh-reports').click();
    const timing = await page.evaluate(() => window.reportsBenchTiming);
    if (round > 0) samples.push(timing);
  }
  console.log(`reports view, chromium headless, local service on loopback (demo school), ${rounds} counted rounds`);
  printSummary(
    'refresh -> figures and 50-loan log painted',
    samples.map((s) => s.total),
  );
  printSummary(
    '  of which the two requests',
    samples.map((s) => s.network),
  );
  printSummary(
    '  last answer -> painted (client work)',
    samples.map((s) => s.afterAnswer),
  );
});
