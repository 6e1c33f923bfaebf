// Closing the real window while the desk's basket holds books: the title bar's close button asks
// in the page; a close from the system (Alt+F4 through the window manager) is held by the host
// and put to the page, which closes or stays. Each case starts its own program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDriver, openSession, keys, xdotool, windowId, untilWindowGone } from './webdriver.mjs';
import { startLocalService } from '../e2e/harness.js';
import { signInAtService, signedInStorage, serviceApi } from '../e2e/deskSession.js';

const QUESTION = 'Keranjang masih berisi 1 buku. Tutup aplikasi?';
const DIALOG_GONE_MS = 25000;

let service;
let signedIn;
let api;
let pupils;
let books;

before(async () => {
  service = await startLocalService();
  signedIn = await signInAtService(service.apiUrl);
  api = serviceApi(service.apiUrl, signedIn);
  pupils = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data.filter(
    (m) => m.active_loans_count === 0 && m.nisn,
  );
  books = (await api('GET', '/modules/perpustakaan/books?per_page=100')).body.data.filter(
    (b) => b.available_copies > 0 && b.barcode,
  );
});
after(async () => {
  await service?.stop();
});

/** A signed-in program at its desk; `stop()` ends it. */
async function openDesk() {
  const driver = await startDriver();
  const session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk input[name=memberCode]');
  return {
    session,
    async stop() {
      await session.close();
      await driver.stop();
    },
  };
}

async function scanIntoBasket(session) {
  const member = pupils.shift();
  const book = books.shift();
  assert.ok(member && book, 'the demo data has a free pupil and book');
  await session.type('input[name=memberCode]', member.nisn + keys.enter);
  await session.waitFor('.member-name');
  await session.type('input[name=bookCode]', book.barcode + keys.enter);
  await session.waitFor('.basket-row');
}

/** Resolves with the open dialog's question once it shows `expected` (else the last one seen). */
const question = (session, expected) =>
  session.run(
    `let seen = null;
     for (let i = 0; i < 400; i++) {
       seen = document.querySelector('.swal2-popup .swal2-html-container')?.textContent ?? seen;
       if (seen === args[0]) return seen;
       await new Promise((r) => setTimeout(r, 50));
     }
     return seen;`,
    [expected],
  );

/** Alt+F4 as the operator presses it: the window manager asks the window to close. */
function altF4() {
  const id = windowId();
  xdotool('windowactivate', '--sync', id);
  // Real key events (XTEST): the window manager's own binding takes them, as the operator's keys.
  xdotool('key', '--clearmodifiers', 'alt+F4');
}

test('with a book in the basket both closes ask first: staying keeps the window, yes closes it', async () => {
  const desk = await openDesk();
  try {
    const { session } = desk;
    await scanIntoBasket(session);

    await session.click('.window-close');
    assert.equal(await question(session, QUESTION), QUESTION);
    await session.click('.swal2-cancel');
    await session.waitFor('.swal2-container', { gone: true, timeoutMs: DIALOG_GONE_MS });
    assert.ok(windowId(), 'the window stays after "Batal"');

    altF4();
    assert.equal(await question(session, QUESTION), QUESTION);
    await session.click('.swal2-cancel');
    await session.waitFor('.swal2-container', { gone: true, timeoutMs: DIALOG_GONE_MS });
    assert.ok(windowId(), 'the window stays after "Batal"');
    assert.equal(await session.run('return document.querySelectorAll(".basket-row").length;'), 1);

    altF4();
    assert.equal(await question(session, QUESTION), QUESTION);
    await session.click('.swal2-confirm');
    await untilWindowGone();
  } finally {
    await desk.stop();
  }
});

test('with an empty basket Alt+F4 closes at once', async () => {
  const desk = await openDesk();
  try {
    altF4();
    await untilWindowGone();
  } finally {
    await desk.stop();
  }
});
