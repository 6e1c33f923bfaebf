// Member cards printed from the real window: "Cetak Kartu QR" prints through the host's print
// path on A4 without margins (the web view applies no @page rule of its own), and the cards come
// out at their size with every code readable. The test build sends its prints, without the
// dialog, to PDF files in a folder named at start-up.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDriver, openSession } from './webdriver.mjs';
import { startLocalService } from '../e2e/harness.js';
import { signInAtService, signedInStorage } from '../e2e/deskSession.js';
import { CARD_MM, addMembers, readCardSheet, withinHalfMm } from '../e2e/cardSession.js';
import { pdfPages } from '../e2e/labelSession.js';

const MM_PT = 72 / 25.4;

let service;
let driver;
let session;
let printDir;
let signedIn;

before(async () => {
  service = await startLocalService();
  signedIn = await signInAtService(service.apiUrl);
  printDir = mkdtempSync(join(tmpdir(), 'kawira-card-prints-'));
  driver = await startDriver({ env: { KAWIRA_TEST_PRINT_DIR: printDir } });
  session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
  if (printDir) rmSync(printDir, { recursive: true, force: true });
});

test('"Cetak Kartu QR" prints a staff group as ID-1 cards on A4 whose codes read back', async () => {
  const group = `Pustakawan Jendela ${process.pid}`;
  const serial = String(process.pid % 1000).padStart(3, '0');
  // Staff cards carry the NIP, else the NIK, else the member code.
  const staff = Array.from({ length: 3 }, (_, i) => ({
    member_type: 'employee',
    name: `Staf Jendela ${i}`,
    job_title: group,
    member_code: `PEG-J${serial}-${i}`,
    nip: i === 0 ? `19800101200501${serial}${i}` : '',
    nik: i === 1 ? `3204000000${serial}00${i}` : '',
  }));
  const codes = [staff[0].nip, staff[1].nik, staff[2].member_code];
  addMembers(service, signedIn.school.id, staff);

  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk');
  await session.click('[data-ribbon-tab="members"]');
  await session.run(
    `[...document.querySelectorAll('.ribbon-commands button')].find((b) => b.textContent.trim() === 'Cetak Kartu QR').click();`,
  );
  await session.waitFor('.swal2-select');
  await session.run(
    `const select = document.querySelector('.swal2-select');
     select.value = [...select.options].find((option) => option.textContent === args[0]).value;
     document.querySelector('.swal2-confirm').click();`,
    [`${group} (3 kartu)`],
  );
  const file = join(printDir, 'print-1.pdf');
  // The sheet leaves the page once the host says the print has ended.
  await session.run(
    `for (let i = 0; i < 200 && !document.querySelector('.member-card-printout'); i++) await new Promise((r) => setTimeout(r, 50));
     for (let i = 0; i < 500; i++) {
       if (!document.querySelector('.member-card-printout')) return;
       await new Promise((r) => setTimeout(r, 50));
     }
     throw new Error('the print never ended');`,
  );
  for (let i = 0; i < 100 && !existsSync(file); i++) await new Promise((r) => setTimeout(r, 100));
  assert.ok(existsSync(file), `${file} was printed`);

  const info = await pdfPages(file);
  assert.equal(info.pages, 1);
  assert.ok(
    Math.abs(info.width - 210 * MM_PT) < 1 && Math.abs(info.height - 297 * MM_PT) < 1,
    `page ${info.width} x ${info.height} pt`,
  );
  const sheet = await readCardSheet(file, join(printDir, 'cards'));
  for (const width of sheet.widths) assert.ok(withinHalfMm(width, CARD_MM.width), `a column is ${width} mm wide`);
  for (const height of sheet.heights) assert.ok(withinHalfMm(height, CARD_MM.height), `a row is ${height} mm high`);
  assert.deepEqual(
    sheet.symbols.slice(0, 3),
    codes.map((code) => [`CODE-128:${code}`, `QR-Code:${code}`]),
  );
  assert.deepEqual(
    sheet.symbols.slice(3),
    Array.from({ length: 7 }, () => []),
    'the other places stay empty',
  );
});
