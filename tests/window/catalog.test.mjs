// The catalogue in the real window against the real local service: a search, a new title, a
// spreadsheet import, and the export, which the host hands to the system's default browser (here a stand-in registered
// for http in the test's private data and configuration folders).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import writeExcelFile from 'write-excel-file/node';
import { startDriver, openSession, host, setUpAndSignIn, until } from './webdriver.mjs';
import { startLocalService, demoSchool } from '../e2e/harness.js';

function browserStandIn() {
  const dataHome = mkdtempSync(join(tmpdir(), 'kawira-window-'));
  const received = join(dataHome, 'browser-received.txt');
  const script = join(dataHome, 'browser-stand-in.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${received}'\n`);
  chmodSync(script, 0o755);
  const applications = join(dataHome, 'applications');
  const config = join(dataHome, 'config');
  mkdirSync(applications, { recursive: true });
  mkdirSync(config, { recursive: true });
  writeFileSync(
    join(applications, 'kawira-browser-stand-in.desktop'),
    `[Desktop Entry]\nType=Application\nName=Browser Stand-in\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  const defaults =
    '[Default Applications]\nx-scheme-handler/http=kawira-browser-stand-in.desktop\nx-scheme-handler/https=kawira-browser-stand-in.desktop\n';
  writeFileSync(join(applications, 'mimeapps.list'), defaults);
  writeFileSync(join(config, 'mimeapps.list'), defaults);
  return { dataHome, config, received };
}

const clickButton = (session, scope, text) =>
  session.run(
    `const button = [...document.querySelectorAll(args[0] + ' button')].find((b) => b.textContent.trim() === args[1]);
     if (!button) throw new Error('no button ' + args[1]);
     button.click();`,
    [scope, text],
  );

const rowTitles = (session) =>
  session.run(
    'return [...document.querySelectorAll(".books-catalog .book-row .book-title")].map((cell) => cell.textContent);',
  );

// Opens the catalogue once; a case run alone opens it itself.
const openCatalogue = async (session) => {
  if (!(await session.run('return !!document.querySelector(".books-catalog");'))) {
    await clickButton(session, '.ribbon-commands', 'Katalog');
  }
  await session.waitFor('.books-catalog .book-row');
};

let service;
let standIn;
let driver;
let session;
before(async () => {
  service = await startLocalService();
  standIn = browserStandIn();
  process.env.XDG_CONFIG_HOME = standIn.config;
  driver = await startDriver({ dataHome: standIn.dataHome });
  session = await openSession(driver);
  await setUpAndSignIn(session, { apiUrl: service.apiUrl, code: demoSchool.code, token: demoSchool.apiToken });
  await session.waitFor('.swal2-container', { gone: true });
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
});

// The titles the service holds under a search, read with the window's own session.
async function titlesAtService(search) {
  const token = await host(session, 'secret_read', { name: 'kawira_auth_token' });
  const schoolId = await session.run('return localStorage.getItem("kawira_school_id");');
  const answer = await fetch(`${service.apiUrl}/modules/perpustakaan/books?search=${encodeURIComponent(search)}`, {
    headers: { Accept: 'application/json', Authorization: `Bearer ${token}`, 'X-School-Id': schoolId },
  });
  const { data } = await answer.json();
  return data.map((book) => [book.title, book.author, book.total_copies]);
}

test('the catalogue searches the service as the operator types', async () => {
  await openCatalogue(session);
  await session.type('.books-catalog input[type=search]', 'laskar');
  await until(async () => {
    const titles = await rowTitles(session);
    return titles.length > 0 && titles.every((title) => /laskar/i.test(title));
  }, 'the rows found by the search');
});

test('a title added in the form is listed by the service', async () => {
  const title = `Uji Jendela ${Date.now()}`;
  await openCatalogue(session);
  await session.click('.books-catalog .add-book');
  await session.waitFor('.swal2-popup input[name=title]');
  await session.type('.swal2-popup input[name=title]', title);
  await session.type('.swal2-popup input[name=author]', 'Penulis Jendela');
  await session.click('.swal2-confirm');
  await until(
    () => session.run('return document.querySelector(".swal2-title")?.textContent === "Buku Berhasil Ditambahkan";'),
    'the notice',
  );
  assert.deepEqual(await titlesAtService(title), [[title, 'Penulis Jendela', 1]]);
  await session.waitFor('.swal2-container', { gone: true });
});

test('the export goes to the default browser with the service address', async () => {
  // The open catalogue answers the ribbon's export command.
  await openCatalogue(session);
  await session.click('.ribbon-tab[data-ribbon-tab=catalog]');
  // A real press: the web view lets a page open a window only from the operator's gesture.
  await session.run(
    `[...document.querySelectorAll('.ribbon-commands button')].find((b) => b.textContent.trim() === 'Ekspor CSV / Excel').dataset.exportCommand = '';`,
  );
  await session.click('[data-export-command]');
  await until(() => existsSync(standIn.received), 'the default browser to be started');
  assert.deepEqual(readFileSync(standIn.received, 'utf8').trim().split('\n'), [
    `${service.apiUrl}/modules/perpustakaan/books/export`,
  ]);
});

test('an XLSX workbook chosen for import is read by the web view and its titles reach the service', async () => {
  const title = `Impor Jendela ${Date.now()}`;
  const workbook = await writeExcelFile([
    ['Judul Buku', 'Pengarang', 'Klasifikasi DDC', 'Jumlah Eksemplar'],
    [title, 'Penulis Jendela', '599', 2],
    ['', 'Tanpa Judul', '599', 1],
  ]).toBuffer();
  await openCatalogue(session);
  // The system's chooser is WebKit's own dialog; the chosen file reaches the page as this does.
  await session.run(
    `const bytes = Uint8Array.from(atob(args[0]), (c) => c.charCodeAt(0));
     const transfer = new DataTransfer();
     transfer.items.add(new File([bytes], 'katalog.xlsx'));
     const input = document.querySelector('.books-catalog .book-import-file');
     input.files = transfer.files;
     input.dispatchEvent(new Event('change'));`,
    [Buffer.from(workbook).toString('base64')],
  );
  await session.waitFor('.book-import .start-import');
  assert.deepEqual(
    await session.run(
      'return [...document.querySelectorAll(".book-import .import-note")].map((note) => note.textContent.trim());',
    ),
    ['Judul baru', 'Judul buku kosong'],
  );
  await session.click('.book-import .start-import');
  await until(
    () => session.run('return document.querySelector(".swal2-title")?.textContent === "Impor Selesai";'),
    'the result dialog',
  );
  assert.deepEqual(await titlesAtService(title), [[title, 'Penulis Jendela', 2]]);
  await session.click('.swal2-confirm');
  await session.waitFor('.swal2-container', { gone: true });
  await session.waitFor('.book-import', { gone: true });
});
