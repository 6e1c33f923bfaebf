// Helpers of the flows through the work views that the ribbon opens: a signed-in workstation
// on a fresh page, the ribbon's commands, and the requests the page sends to one list.
import { openDesk, signedInStorage } from './deskSession.js';

/** A fresh page of `browser` on the workstation signed in with `session`, the desk in front. */
export async function signedInPage(browser, appUrl, apiUrl, session) {
  const page = await browser.newPage();
  await openDesk(page, appUrl, signedInStorage(apiUrl, session));
  return page;
}

/** Presses the command `label` on the ribbon tab `tabLabel` ("BERANDA", "ANGGOTA"...). */
export async function ribbonCommand(page, tabLabel, label) {
  await page.locator('.ribbon-tab', { hasText: tabLabel }).click();
  await page.locator('.ribbon-commands button', { hasText: label }).click();
}

/** Collects the query of every GET the page sends to a path ending in `pathEnd`. */
export function recordQueries(page, pathEnd) {
  const queries = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (request.method() === 'GET' && url.pathname.endsWith(pathEnd))
      queries.push(Object.fromEntries(url.searchParams));
  });
  return queries;
}

/**
 * Opens a list view with the ribbon command `label` on `tabLabel` and waits for its first row
 * (`firstRow`); returns the queries of the GETs the page sends to `pathEnd` from then on.
 */
export async function openListView(page, tabLabel, label, { pathEnd, firstRow }) {
  const queries = recordQueries(page, pathEnd);
  await ribbonCommand(page, tabLabel, label);
  await page.locator(firstRow).first().waitFor();
  return queries;
}
