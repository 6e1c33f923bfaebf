// The catalogue's export in the real window on a system with no default browser: the host
// saves the file itself and the page says where. The test build takes its save folder from
// its environment at start-up in place of the save dialog.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDriver, openSession } from './webdriver.mjs';
import { startLocalService } from '../e2e/harness.js';
import { signInAtService, signedInStorage } from '../e2e/deskSession.js';

let service;
let driver;
let session;
let saveDir;

before(async () => {
  service = await startLocalService();
  const signedIn = await signInAtService(service.apiUrl);
  const home = mkdtempSync(join(tmpdir(), 'kawira-no-browser-'));
  saveDir = join(home, 'saved');
  mkdirSync(saveDir);
  // Fresh configuration and data folders register no program for http, and BROWSER names none.
  // The system's data folders are seen through one that leaves out their program entries, since
  // a machine with any browser installed lists it for http there.
  const shared = join(home, 'share');
  mkdirSync(shared);
  for (const dir of (process.env.XDG_DATA_DIRS || '/usr/local/share:/usr/share').split(':')) {
    if (!existsSync(dir)) continue;
    for (const entry of readdirSync(dir)) {
      if (entry !== 'applications' && !existsSync(join(shared, entry)))
        symlinkSync(join(dir, entry), join(shared, entry));
    }
  }
  driver = await startDriver({
    dataHome: join(home, 'data'),
    env: {
      XDG_DATA_DIRS: shared,
      XDG_CONFIG_HOME: join(home, 'config'),
      BROWSER: undefined,
      KAWIRA_TEST_DOWNLOAD_DIR: saveDir,
    },
  });
  session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk');
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
});

test('without a default browser the export ends in a saved CSV file, and the page says where', async () => {
  await session.run(
    `[...document.querySelectorAll('.ribbon-commands button')].find((b) => b.textContent.trim() === 'Katalog').click();`,
  );
  await session.waitFor('.books-catalog .book-row');
  await session.click('.ribbon-tab[data-ribbon-tab=catalog]');
  // A real press: the web view lets a page open a window only from the operator's gesture.
  await session.run(
    `[...document.querySelectorAll('.ribbon-commands button')].find((b) => b.textContent.trim() === 'Ekspor CSV / Excel').dataset.exportCommand = '';`,
  );
  await session.click('[data-export-command]');
  const notice = await session.run(
    `for (let i = 0; i < 400; i++) {
       const text = document.querySelector('.swal2-popup .swal2-html-container')?.textContent;
       if (text && text.startsWith('Berkas ekspor')) return text;
       await new Promise((r) => setTimeout(r, 50));
     }
     throw new Error('no notice of the export');`,
  );
  const files = readdirSync(saveDir);
  assert.equal(files.length, 1, `one saved file: ${files}`);
  assert.match(files[0], /^katalog-buku-.+\.csv$/, 'under the name the service gave it');
  const saved = join(saveDir, files[0]);
  assert.equal(notice, `Berkas ekspor disimpan di ${saved}`);
  assert.ok(existsSync(saved));
  const [header, ...rows] = readFileSync(saved, 'utf8').trim().split(/\r?\n/);
  assert.match(header, /judul|title/i);
  assert.ok(rows.length > 0, 'the catalogue has rows');
});
