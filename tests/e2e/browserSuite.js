// Hooks of a browser flow file: `before` starts the parts its flows meet, `after` stops them, so
// each file names what it needs in one line and reads the started parts from the returned object.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { launchBrowser, serveUi, startLocalService } from './harness.js';
import { freePupils, openDesk, serviceApi, signInAtService, signedInStorage } from './deskSession.js';

/**
 * Registers hooks that start a service with `startService` (by default the real local service on a
 * fresh database; a scripted double, or null for none), serve the web app and launch chromium with
 * the flags `browserArgs()` gives once the service runs, and stop them again. The returned object
 * holds { service, ui, browser } once `before` has run.
 */
export function browserSuite({ startService = startLocalService, browserArgs = () => [] } = {}) {
  const parts = {};
  before(async () => {
    if (startService) parts.service = await startService();
    parts.ui = await serveUi();
    parts.browser = await launchBrowser({ args: browserArgs() });
  });
  after(async () => {
    await parts.browser?.close();
    await parts.ui?.stop();
    await parts.service?.stop();
  });
  return parts;
}

/**
 * browserSuite with the demo administrator signed in at the service; adds { session, api, storage }:
 * the session, a client calling the service as that operator and the local storage of a workstation
 * signed in with it, and deskPage(): a fresh page of that workstation with the desk in front (at
 * `viewport` if given; closed after the test `closedAfter` if given).
 */
export function signedInSuite() {
  const parts = browserSuite();
  before(async () => {
    parts.session = await signInAtService(parts.service.apiUrl);
    parts.api = serviceApi(parts.service.apiUrl, parts.session);
    parts.storage = signedInStorage(parts.service.apiUrl, parts.session);
  });
  parts.deskPage = async ({ viewport, closedAfter } = {}) => {
    const page = await parts.browser.newPage();
    closedAfter?.after(() => page.close());
    if (viewport) await page.setViewportSize(viewport);
    await openDesk(page, parts.ui.url, parts.storage);
    return page;
  };
  return parts;
}

/**
 * Registers a `before` that gathers the pupils with no loan out and the books for which `bookFits`
 * holds; the returned take('members') / take('books') hands each one to a single case only.
 */
export function sparePool(suite, bookFits) {
  const pool = { members: [], books: [] };
  before(async () => {
    pool.members = await freePupils(suite.api);
    pool.books = (await suite.api('GET', '/modules/perpustakaan/books?per_page=100')).body.data.filter(bookFits);
  });
  return (kind) => {
    const next = pool[kind].shift();
    assert.ok(next, `the demo data has another free ${kind}`);
    return next;
  };
}
