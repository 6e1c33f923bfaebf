// Speed of the circulation desk in chromium against the local service on loopback:
//   scan  - from Enter in the book field to the new basket row being painted;
//   lend  - from F10 to the painted "Peminjaman Berhasil!" dialog, for a basket of 5 books.
// Prints the figures; asserts nothing about them. The same rounds in the real window:
// bench/desk/desk_window_bench.mjs.
// Usage: node bench/desk/desk_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e)
import { bookField, closeDialog, memberField, scan } from '../../tests/e2e/deskSession.js';
import { withSignedInDesk } from '../lib/signedInDesk.mjs';
import { armDeskTimer, deskFixtures, lendTimer, reportDesk, runDeskRounds, scanTimer } from './deskRounds.mjs';

const rounds = Number(process.argv[2] ?? 12);
const readTimer = (page) => page.evaluate(() => window.deskBenchTiming);

await withSignedInDesk(async ({ page, api, openDesk }) => {
  const plan = await deskFixtures(api, rounds);
  await openDesk();
  const figures = await runDeskRounds(plan, {
    scanMember: (nisn) => scan(page, memberField(page), nisn),
    async scanBook(barcode) {
      await bookField(page).fill(barcode);
      await page.evaluate(armDeskTimer, scanTimer);
      await bookField(page).press('Enter');
      const timing = await readTimer(page);
      await page.locator('.circulation-desk .fa-spin').waitFor({ state: 'detached' });
      return timing;
    },
    async lend() {
      await page.evaluate(armDeskTimer, lendTimer);
      await page.keyboard.press('F10');
      return readTimer(page);
    },
    async nextMember() {
      await closeDialog(page);
      await page.getByText('Belum Ada Anggota Terpilih').waitFor();
    },
  });
  reportDesk(`circulation desk, chromium headless, local service on loopback, ${rounds - 1} counted rounds`, figures);
});
