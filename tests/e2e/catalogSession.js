// Helpers of the catalogue and DDC flows: opening the views from the ribbon, the list requests
// the page sends, the rows on screen and the workspace store as the page holds it.

/** Opens the catalogue from the ribbon and waits until its first page is shown. */
export async function openCatalogue(page) {
  await page.locator('.ribbon-tab', { hasText: 'BERANDA' }).click();
  await page
    .locator('.ribbon-commands button')
    .filter({ hasText: /^Katalog$/ })
    .click();
  await waitForRows(page);
}

/** Waits until the catalogue in front has finished loading. */
export async function waitForRows(page) {
  const catalogue = frontCatalogue(page);
  await catalogue.waitFor();
  await catalogue.locator('.table-loading-row').waitFor({ state: 'detached' });
}

/** The catalogue view that is shown (others stay alive, hidden). */
export function frontCatalogue(page) {
  return page.locator('.books-catalog:visible');
}

/** Records every list request of the catalogue from now on: { page, per_page, search, ddc_class }. */
export function recordListRequests(page) {
  const seen = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (request.method() !== 'GET' || !url.pathname.endsWith('/modules/perpustakaan/books')) return;
    seen.push(Object.fromEntries(url.searchParams));
  });
  return seen;
}

/** Waits for the next list answer the page receives. */
export function nextListAnswer(page) {
  return page.waitForResponse((response) => {
    const url = new URL(response.url());
    return response.request().method() === 'GET' && url.pathname.endsWith('/modules/perpustakaan/books');
  });
}

/** The cells of each row on screen, as text. */
export async function rowCells(page) {
  return frontCatalogue(page)
    .locator('.book-row')
    .evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.innerText.trim())));
}

/** The workspace store as the page holds it: tabs with their params and the tab in front. */
export function workspaceState(page) {
  return page.evaluate(() => {
    const pinia = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia;
    const workspace = pinia._s.get('workspace');
    return JSON.parse(JSON.stringify({ tabs: workspace.tabs, activeTabId: workspace.activeTabId }));
  });
}

/** Presses the dialog's button named `name` and waits until no dialog is left. */
export async function pressDialogButton(page, name) {
  await page.locator('.swal2-actions').getByRole('button', { name, exact: true }).click();
  await page.locator('.swal2-container').waitFor({ state: 'detached' });
}
