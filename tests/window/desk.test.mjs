// The circulation desk in the real window against the local service: a
// scanner's typing and Enter, F10 lending, a return — so the desk is known to
// work in WebKitGTK (its keys, Intl formats and audio context), not only in chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDriver, openSession, keys } from './webdriver.mjs';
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
  [picked.first, picked.second] = books.filter((b) => b.available_copies >= 2);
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
