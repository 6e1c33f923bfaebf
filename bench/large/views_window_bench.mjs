// The work views on the large school (`--seed-demo large`: 100 000 titles, 5 000 members,
// 1 000 000 loans) in the real window (the WebDriver build in WebKitGTK, driven by
// WebKitWebDriver) and, in the same run against the same service, in chromium:
//   open   - from the ribbon command's click to the view's first rows painted, for the
//            catalogue, the pupils, the borrow requests, the overdue list and the reports;
//   search - from the last key typed into the catalogue's and the pupils' search field to the
//            rows of that text painted, the typing pause included, for 1, 2, 3 and 8 characters.
// Beside each, until the frames are quiet again (the last of the next 2 s that came late).
// The first opening of each view loads its code and is shown apart; then each view is closed
// and opened again. Prints the figures; asserts nothing about them.
// Usage: tools/with-display.sh node bench/large/views_window_bench.mjs [rounds] [parts]
//   (KAWIRA_BUILD_DIR as for tests/window, KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e;
//   KAWIRA_BENCH_DB=path keeps the seeded database there and reuses it, since seeding takes a while)
import { launchBrowser, openWithStorage, serveUi } from '../../tests/e2e/harness.js';
import { signedInStorage } from '../../tests/e2e/deskSession.js';
import { openSession, startDriver } from '../../tests/window/webdriver.mjs';
import { printSummary } from '../lib/figures.mjs';
import { largeSchool, loadAverage, signInAtLargeSchool, startLargeSchool } from '../lib/largeSchool.mjs';

const rounds = Number(process.argv[2] ?? 6);
// A third argument keeps only the parts whose names it lists ("reports,search").
const only = process.argv[3]?.split(',');
const chosen = (name) => !only || only.some((part) => name.includes(part));

// Each view as the ribbon opens it: the ribbon tab, the command's text, the tab's id, the
// view's root and one of its data rows.
const views = [
  {
    name: 'catalogue',
    ribbon: 'BERANDA',
    command: '^Katalog$',
    tabId: 'catalog',
    root: '.books-catalog',
    row: '.book-row',
  },
  {
    name: 'pupils',
    ribbon: 'ANGGOTA',
    command: '^Anggota Siswa$',
    tabId: 'members-students',
    root: '.members-tab',
    row: '.member-row',
  },
  {
    name: 'borrow requests',
    ribbon: 'BERANDA',
    command: '^Reservasi Buku Mandiri$',
    tabId: 'requests',
    root: '.requests-tab',
    row: '.request-row',
  },
  {
    name: 'overdue list',
    ribbon: 'BERANDA',
    command: '^Pinjaman Jatuh Tempo',
    tabId: 'circulation',
    root: '.overdue-panel',
    row: '.overdue-row',
  },
  {
    name: 'reports',
    ribbon: 'LAPORAN',
    command: '^Laporan Sirkulasi$',
    tabId: 'reports',
    root: '.reports-view',
    row: '.loan-row',
  },
];
const searchTexts = ['a', 'se', 'sej', 'sejarah '];
const searchedViews = [
  { name: 'catalogue', view: views[0] },
  { name: 'pupils', view: views[1], texts: ['a', 'ri', 'san', 'santoso '] },
];

// In the page: closes the view's tab (the desk, which stays, drops its overdue list), so the
// next opening makes the view afresh.
function closeView({ tabId }) {
  const workspace = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('workspace');
  if (tabId === 'circulation') {
    workspace.openTab({ ...workspace.tabs.find((t) => t.id === tabId), params: { filter: '' } });
  } else {
    workspace.closeTab(tabId);
  }
  return new Promise((done) => requestAnimationFrame(() => setTimeout(done, 300)));
}

// In the page: resolves once a shown `root` holds a `row` and no loading row, and a frame has
// been painted with it; `since` is when the measured action began (performance.now()).
function rowsPainted({ root, row }, since, sawLoading = () => true) {
  const shown = () => [...document.querySelectorAll(root)].find((el) => el.getClientRects().length > 0);
  const ready = () => {
    const view = shown();
    return view && sawLoading() && !view.querySelector('.table-loading-row') && view.querySelector(row);
  };
  return new Promise((resolve) => {
    const finish = () => {
      const requests = performance.getEntriesByType('resource').filter((e) => e.startTime >= since);
      const painted = performance.now();
      const answered = requests
        .filter((e) => e.name.includes('/api/'))
        .reduce((end, e) => Math.max(end, e.responseEnd), since);
      // Then until the frames are quiet: the end of the last frame of the next 2 s that came more
      // than two display refreshes after the one before (a chart's entry animation, a transition).
      let previous = painted;
      let busyUntil = painted;
      const frame = (now) => {
        if (now - previous > 34) busyUntil = now;
        previous = now;
        if (now - painted < 2000) requestAnimationFrame(frame);
        else resolve({ total: painted - since, network: answered - since, quiet: busyUntil - since });
      };
      requestAnimationFrame(frame);
    };
    const check = () => {
      if (!ready()) return false;
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(finish));
      return true;
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true });
    check();
  });
}

// In the page: presses the ribbon command of `view` and times its first rows.
async function openView(view) {
  const ribbonTab = [...document.querySelectorAll('.ribbon-tab')].find((b) => b.textContent.includes(view.ribbon));
  ribbonTab.click();
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
  const command = [...document.querySelectorAll('.ribbon-commands button')].find((b) =>
    new RegExp(view.command).test(b.textContent.trim()),
  );
  performance.clearResourceTimings();
  const since = performance.now();
  const painted = window.viewBenchRowsPainted(view, since);
  command.click();
  return painted;
}

// In the page: from the input event that brings the field of `view` to `text` (the last key) to
// the rows of that search painted.
function armSearch({ view, text }) {
  const field = [...document.querySelectorAll(`${view.root} input[type=search]`)].find(
    (el) => el.getClientRects().length,
  );
  let since = null;
  let loading = false;
  const onInput = () => {
    if (field.value === text) {
      since = performance.now();
      performance.clearResourceTimings();
    }
  };
  field.addEventListener('input', onInput);
  const loadingSeen = new MutationObserver(() => {
    if (since !== null && document.querySelector(`${view.root} .table-loading-row`)) loading = true;
  });
  loadingSeen.observe(document.body, { childList: true, subtree: true });
  window.viewBenchSearch = new Promise((resolve) => {
    const wait = () => {
      if (since === null) return void setTimeout(wait, 5);
      window
        .viewBenchRowsPainted(view, since, () => loading && field.value === text)
        .then((figures) => {
          field.removeEventListener('input', onInput);
          loadingSeen.disconnect();
          resolve(figures);
        });
    };
    wait();
  });
}

// In the page: empties the view's search field as a key would, and lets the unfiltered list load.
function emptyField(view) {
  const field = [...document.querySelectorAll(`${view.root} input[type=search]`)].find(
    (el) => el.getClientRects().length,
  );
  field.value = '';
  field.dispatchEvent(new Event('input', { bubbles: true }));
  return new Promise((done) => setTimeout(done, 1000));
}

const inPage = `window.viewBenchRowsPainted = ${rowsPainted};`;

// What each engine's runner supplies: run(fn, arg) runs a page function, type(css, text) types
// into a field with real keys after emptying it.
async function measure(engine) {
  await engine.run(inPage);
  const figures = new Map();
  const add = (name, sample) => figures.set(name, [...(figures.get(name) ?? []), sample]);
  for (const view of views.filter((v) => chosen(`open ${v.name}`))) {
    for (let round = 0; round <= rounds; round += 1) {
      const sample = await engine.run(`return await (${openView})(args[0]);`, view);
      add(round === 0 ? `open ${view.name}, first time (loads its code)` : `open ${view.name}`, sample);
      if (view === views[0] || view === views[1]) break;
      await engine.run(`return await (${closeView})(args[0]);`, view);
    }
  }
  for (const { name, view, texts = searchTexts } of searchedViews.filter((v) => chosen(`search ${v.name}`))) {
    await engine.run(`return await (${openView})(args[0]);`, view);
    const field = `${view.root} input[type=search]`;
    for (let round = 0; round <= rounds; round += 1) {
      for (const text of texts) {
        await engine.run(`(${armSearch})(args[0]);`, { view, text });
        await engine.type(field, text);
        const sample = await engine.run('return await window.viewBenchSearch;');
        if (round > 0) add(`search ${name} ${text.length} char${text.length > 1 ? 's' : ''} ('${text}')`, sample);
        await engine.run(`return await (${emptyField})(args[0]);`, view);
      }
    }
  }
  // Catalogue and pupils are opened again for the rounds of their own: a search closes neither.
  for (const view of views.slice(0, 2).filter((v) => chosen(`open ${v.name}`))) {
    await engine.run(`return await (${closeView})(args[0]);`, view);
    for (let round = 1; round <= rounds; round += 1) {
      add(`open ${view.name}`, await engine.run(`return await (${openView})(args[0]);`, view));
      await engine.run(`return await (${closeView})(args[0]);`, view);
    }
  }
  return figures;
}

function report(title, figures) {
  console.log(title);
  for (const [name, samples] of figures) {
    printSummary(
      name,
      samples.map((s) => s.total),
      52,
    );
    printSummary(
      '  until the frames are quiet',
      samples.map((s) => s.quiet),
      52,
    );
    printSummary(
      '  of which until the last answer',
      samples.map((s) => s.network),
      52,
    );
  }
}

const service = await startLargeSchool();
let driver;
let session;
let browser;
let ui;
try {
  const storage = {
    ...signedInStorage(service.apiUrl, await signInAtLargeSchool(service)),
    kawira_school_code: largeSchool.code,
    kawira_school_name: largeSchool.name,
  };

  console.log(`load average at start ${await loadAverage()}`);
  driver = await startDriver();
  session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    storage,
  ]);
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk input[name=memberCode]');
  const windowFigures = await measure({
    run: (body, arg) => session.run(body, [arg]),
    type: (css, text) => session.type(css, text),
  });
  await session.close();
  session = null;
  const windowLoad = await loadAverage();

  ui = await serveUi();
  browser = await launchBrowser();
  const page = await browser.newPage();
  await openWithStorage(page, ui.url, storage);
  await page.locator('.circulation-desk input[name=memberCode]').waitFor();
  const chromiumFigures = await measure({
    run: (body, arg) => page.evaluate(`(async (...args) => { ${body} })(${JSON.stringify(arg ?? null)})`),
    type: (css, text) => page.locator(`${css}:visible`).pressSequentially(text),
  });

  report(
    `large school, real window (WebKitGTK under Xvfb), ${rounds} counted rounds; load average ${windowLoad}`,
    windowFigures,
  );
  console.log();
  report(`large school, chromium headless, same service; load average ${await loadAverage()}`, chromiumFigures);
} finally {
  await session?.close();
  await driver?.stop();
  await browser?.close();
  await ui?.stop();
  await service.stop();
}
