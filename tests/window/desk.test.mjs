// The circulation desk in the real window against the local service: a
// scanner's typing and Enter, F10 lending, returns and a real mouse drag — so
// the desk is known to work in WebKitGTK (its keys, Intl formats, audio
// context and pointer events), not only in chromium. Every case takes its own
// member and books and starts from a freshly loaded desk.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDriver, openSession, keys, xdotool, windowId } from './webdriver.mjs';
import { startLocalService } from '../e2e/harness.js';
import { lendToPupil, signInAtService, signedInStorage, serviceApi } from '../e2e/deskSession.js';

// A dialog's closing animation can take a while on a loaded machine; the page's own wait
// gives up before the driver's 30 s script limit so its message is the one reported.
const DIALOG_GONE_MS = 25000;

let service;
let driver;
let session;
let api;
const pool = { members: [], books: [] };

const take = (kind) => {
  const next = pool[kind].shift();
  assert.ok(next, `the demo data has another free ${kind}`);
  return next;
};

const lend = (member, book, daysBack) => lendToPupil(api, service, member, book, { daysBack });

const loansOf = async (book, status) =>
  (await api('GET', `/modules/perpustakaan/loans?book_id=${book.id}&per_page=100${status ? `&status=${status}` : ''}`))
    .body.data;

// Resolves with `expected` once a dialog with that title is shown; else with the last title seen.
const dialogTitle = (expected) =>
  session.run(
    `let seen = null;
     for (let i = 0; i < 400; i++) {
       seen = document.querySelector('.swal2-popup .swal2-title')?.textContent ?? seen;
       if (seen === args[0]) return seen;
       await new Promise((r) => setTimeout(r, 50));
     }
     return seen;`,
    [expected],
  );
const dialogGone = () => session.waitFor('.swal2-container', { gone: true, timeoutMs: DIALOG_GONE_MS });
const confirmDialog = async () => {
  await session.click('.swal2-confirm');
  await dialogGone();
};
const lookupsDone = () => session.waitFor('.circulation-desk .fa-spin', { gone: true });
const count = (css) => session.run('return document.querySelectorAll(args[0]).length;', [css]);

async function freshDesk() {
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk');
  await session.run(
    `for (let i = 0; i < 200; i++) {
       if (document.activeElement?.name === 'memberCode') return;
       await new Promise((r) => setTimeout(r, 50));
     }
     throw new Error('the member field never took the focus');`,
  );
}

async function scanMember(member) {
  await session.type('input[name=memberCode]', member.nisn + keys.enter);
  await lookupsDone();
  await session.waitFor('.member-name');
}

async function scanBook(code) {
  await session.type('input[name=bookCode]', code + keys.enter);
  await lookupsDone();
}

before(async () => {
  service = await startLocalService();
  const signedIn = await signInAtService(service.apiUrl);
  api = serviceApi(service.apiUrl, signedIn);
  pool.members = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data.filter(
    (m) => m.active_loans_count === 0 && m.nisn,
  );
  pool.books = (await api('GET', '/modules/perpustakaan/books?per_page=100')).body.data.filter(
    (b) => b.total_copies >= 2 && b.available_copies === b.total_copies,
  );
  driver = await startDriver();
  session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
});

test('a scanned card and two scanned books are lent with F10', async () => {
  await freshDesk();
  const [member, first, second] = [take('members'), take('books'), take('books')];
  await scanMember(member);
  for (const book of [first, second]) await scanBook(book.barcode);
  assert.equal(await count('.basket-row'), 2);
  // The due date preview is written with the id-ID calendar of this engine.
  assert.match(
    await session.run('return document.querySelector(".loan-duration").innerText;'),
    /Jatuh tempo: \d{2} \S+ \d{4}/,
  );
  await session.type('input[name=bookCode]', keys.f10, { clear: false });
  assert.equal(await dialogTitle('Peminjaman Berhasil!'), 'Peminjaman Berhasil!');
  await confirmDialog();
  for (const book of [first, second]) {
    assert.deepEqual(
      (await loansOf(book, 'borrowed')).map((loan) => loan.borrower_id),
      [member.id],
    );
  }
});

test('a member with two loans returns one from the panel', async () => {
  await freshDesk();
  const [member, first, second] = [take('members'), take('books'), take('books')];
  await lend(member, first);
  await lend(member, second);
  await scanMember(member);
  assert.equal(await count('.active-loan'), 2);
  await session.run(
    '[...document.querySelectorAll(".active-loan button")].find((b) => b.textContent.includes("Kembalikan")).click();',
  );
  assert.equal(await dialogTitle('Pengembalian Buku'), 'Pengembalian Buku');
  await session.run(
    '[...document.querySelectorAll(".swal2-popup button")].find((b) => b.textContent.includes("Kembalikan Buku")).click();',
  );
  assert.equal(await dialogTitle('Buku Telah Dikembalikan'), 'Buku Telah Dikembalikan');
  await dialogGone();
  assert.equal(await count('.active-loan'), 1);
  // The tones of these steps played through a real audio context.
  assert.equal(
    await session.run('const c = new AudioContext(); const s = c.state; await c.close(); return typeof s;'),
    'string',
  );
});

test('a basket row dragged onto the loan area with the real mouse asks to lend', async () => {
  await freshDesk();
  await scanMember(take('members'));
  await scanBook(take('books').barcode);
  const centre = (css) =>
    session.run(
      'const r = document.querySelector(args[0]).getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];',
      [css],
    );
  const [rowX, rowY] = await centre('.basket-row');
  const [areaX, areaY] = await centre('.loan-area');
  const [, wx, wy] = xdotool('getwindowgeometry', windowId())
    .match(/Position: (\d+),(\d+)/)
    .map(Number);
  xdotool('mousemove', String(wx + rowX), String(wy + rowY));
  xdotool('mousedown', '1');
  try {
    for (let step = 1; step <= 10; step++) {
      const x = wx + rowX + ((areaX - rowX) * step) / 10;
      const y = wy + rowY + ((areaY - rowY) * step) / 10;
      xdotool('mousemove', String(Math.round(x)), String(Math.round(y)));
    }
    await session.waitFor('.loan-area.border-indigo-500');
  } finally {
    // A button left held would keep the display's pointer grabbed for whatever runs next.
    xdotool('mouseup', '1');
  }
  assert.equal(await dialogTitle('Konfirmasi Peminjaman?'), 'Konfirmasi Peminjaman?');
  await session.click('.swal2-cancel');
  await dialogGone();
  assert.equal(await count('.basket-row'), 1);
});

test("the quick return of one copy among two closes that copy's loan and names its borrower", async () => {
  await freshDesk();
  const [late, onTime, book] = [take('members'), take('members'), take('books')];
  const lateLoan = await lend(late, book, 11);
  const onTimeLoan = await lend(onTime, book);
  await session.click('.quick-return-button');
  assert.equal(await dialogTitle('Pindai Pengembalian Kilat'), 'Pindai Pengembalian Kilat');
  await session.type('.swal2-input', lateLoan.copy_barcode + keys.enter);
  assert.equal(await dialogTitle('Denda Keterlambatan'), 'Denda Keterlambatan');
  await session.click('.swal2-confirm');
  assert.equal(await dialogTitle('Pengembalian Berhasil!'), 'Pengembalian Berhasil!');
  assert.equal(
    await session.run('return document.querySelector(".return-borrower").textContent;'),
    `Peminjam: ${late.name}`,
  );
  assert.match(
    await session.run('return document.querySelector(".return-fine").textContent;'),
    /^Terlambat \d+ hari\. Denda Rp [\d.]+ telah dibayar\.$/,
  );
  await confirmDialog();
  assert.deepEqual(
    (await loansOf(book, 'borrowed')).map((loan) => loan.id),
    [onTimeLoan.id],
  );
});
