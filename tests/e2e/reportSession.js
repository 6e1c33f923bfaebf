// Helpers of the report and settings flows: the ribbon's commands by their labels, the work
// view's tab, and a page whose print command is counted instead of opening a dialog.
export const ribbonTab = (page, label) => page.locator('.ribbon-tab', { hasText: label });

/** The ribbon command with exactly `label` (after choosing its ribbon tab). */
export async function ribbonCommand(page, ribbonLabel, label) {
  await ribbonTab(page, ribbonLabel).click();
  const exactly = new RegExp(`^${label.replace(/[()/]/g, '\\$&')}$`);
  return page.locator('.ribbon-commands button').filter({ hasText: exactly });
}

/** Replaces the page's print command with a counter (window.printCalls). */
export async function countPrints(page) {
  await page.evaluate(() => {
    window.printCalls = 0;
    window.print = () => {
      window.printCalls += 1;
    };
  });
}

export const printCalls = (page) => page.evaluate(() => window.printCalls);

/** Lets every task queued by a click run (a view's handler awaits one render before printing). */
export async function settleTasks(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
}

/** Closes the document tab titled `title` by its close button. */
export async function closeDocumentTab(page, title) {
  await page.locator('.document-tab', { hasText: title }).locator('.tab-close').click();
  await page.locator('.document-tab', { hasText: title }).waitFor({ state: 'detached' });
}
