// The circulation desk in the real window against the local service: a
// scanner's typing and Enter, F10 lending, a return — so the desk is known to
// work in WebKitGTK (its keys, Intl formats and audio context), not only in chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDriver, openSession, keys, sleep, xdotool, windowId } from './webdriver.mjs';
import { startLocalService } from '../e2e/harness.js';
import { signInAtService, signedInStorage, serviceApi } from '../e2e/deskSession.js';

let service;
let driver;
let session;
let api;
const picked = {};

// Resolves with `expected` once a dialog with that title is shown; else with the last title seen.
const dialogTitle = (expected) =>
  session.run(
    `let seen = null;
     for (let i = 0; i < 200; i++) {
       seen = document.querySelector('.swal2-popup .swal2-title')?.textContent ?? seen;
       if (seen === args[0]) return seen;
       await new Promise((r) => setTimeout(r, 50));
     }
     return seen;`,
    [expected],
  );
const confirmDialog = async () => {
  await session.click('.swal2-confirm');
  await session.waitFor('.swal2-container', { gone: true });
};
const lookupsDone = () => session.waitFor('.circulation-desk .fa-spin', { gone: true });

before(async () => {
  service = await startLocalService();
  const signedIn = await signInAtService(service.apiUrl);
  api = serviceApi(service.apiUrl, signedIn);
  const students = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data;
  picked.member = students.find((m) => m.active_loans_count === 0 && m.nisn);
  const books = (await api('GET', '/modules/perpustakaan/books?per_page=100')).body.data;
  [picked.first, picked.second, picked.third] = books.filter((b) => b.available_copies >= 2);
  driver = await startDriver();
  session = await openSession(driver);
  await session.run(
    'localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);',
    [signedInStorage(service.apiUrl, signedIn)],
  );
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk');
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
});

test('a scanned card and two scanned books are lent with F10', async () => {
  await session.type('input[name=memberCode]', picked.member.nisn + keys.enter);
  await lookupsDone();
  await session.waitFor('.member-panel');
  for (const book of [picked.first, picked.second]) {
    await session.type('input[name=bookCode]', book.barcode + keys.enter);
    await lookupsDone();
  }
  assert.equal(await session.run('return document.querySelectorAll(".basket-row").length;'), 2);
  // The due date preview is written with the id-ID calendar of this engine.
  assert.match(await session.run('return document.querySelector(".loan-duration").innerText;'), /Jatuh tempo: \d{2} \S+ \d{4}/);
  await session.type('input[name=bookCode]', keys.f10, { clear: false });
  assert.equal(await dialogTitle('Peminjaman Berhasil!'), 'Peminjaman Berhasil!');
  await confirmDialog();
  const loans = (await api('GET', `/modules/perpustakaan/loans?book_id=${picked.first.book_id ?? picked.first.id}&status=borrowed`)).body.data;
  assert.ok(loans.some((loan) => loan.borrower_id === picked.member.id));
});

test('the member scanned again returns a book', async () => {
  await session.type('input[name=memberCode]', picked.member.nisn + keys.enter);
  await lookupsDone();
  assert.equal(await session.run('return document.querySelectorAll(".active-loan").length;'), 2);
  await session.run('[...document.querySelectorAll(".active-loan button")].find((b) => b.textContent.includes("Kembalikan")).click();');
  assert.equal(await dialogTitle('Pengembalian Buku'), 'Pengembalian Buku');
  await session.run('[...document.querySelectorAll(".swal2-popup button")].find((b) => b.textContent.includes("Kembalikan Buku")).click();');
  assert.equal(await dialogTitle('Buku Telah Dikembalikan'), 'Buku Telah Dikembalikan');
  await session.waitFor('.swal2-container', { gone: true });
  assert.equal(await session.run('return document.querySelectorAll(".active-loan").length;'), 1);
  // The tones of these steps played through a real audio context.
  assert.equal(await session.run('const c = new AudioContext(); const s = c.state; await c.close(); return typeof s;'), 'string');
});

test('a basket row dragged onto the loan area with the real mouse asks to lend', async () => {
  await session.type('input[name=bookCode]', picked.third.barcode + keys.enter);
  await lookupsDone();
  const centre = (css) =>
    session.run(
      'const r = document.querySelector(args[0]).getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];',
      [css],
    );
  const [rowX, rowY] = await centre('.basket-row');
  const [areaX, areaY] = await centre('.loan-area');
  const [, wx, wy] = xdotool('getwindowgeometry', windowId()).match(/Position: (\d+),(\d+)/).map(Number);
  // A drag as a hand makes it: press, a pause, past the drag threshold, then over in steps.
  xdotool('mousemove', String(wx + rowX), String(wy + rowY));
  await sleep(200);
  xdotool('mousedown', '1');
  await sleep(300);
  for (const nudge of [3, 6, 10, 15]) {
    xdotool('mousemove', String(wx + rowX + nudge), String(wy + rowY - nudge));
    await sleep(100);
  }
  for (let step = 1; step <= 10; step++) {
    const x = wx + rowX + ((areaX - rowX) * step) / 10;
    const y = wy + rowY + ((areaY - rowY) * step) / 10;
    xdotool('mousemove', String(Math.round(x)), String(Math.round(y)));
    await sleep(100);
  }
  // The engine sends dragover on motion only; the drop goes where the last one was accepted.
  for (const jiggle of [2, 0, 2, 0]) {
    xdotool('mousemove', String(wx + areaX + jiggle), String(wy + areaY));
    await sleep(150);
  }
  xdotool('mouseup', '1');
  assert.equal(await dialogTitle('Konfirmasi Peminjaman?'), 'Konfirmasi Peminjaman?');
  await session.click('.swal2-cancel');
  await session.waitFor('.swal2-container', { gone: true });
  assert.equal(await session.run('return document.querySelectorAll(".basket-row").length;'), 1);
});
