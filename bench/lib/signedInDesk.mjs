// The start every browser benchmark shares: the local service with its demo school, the web
// build on loopback and chromium. `withSignedInDesk(work)` signs an operator in, hands `work`
// the parts and a page, and stops everything afterwards, also when `work` fails.
import { launchBrowser, serveUi, startLocalService } from '../../tests/e2e/harness.js';
import { openDesk, serviceApi, signInAtService, signedInStorage } from '../../tests/e2e/deskSession.js';

export async function withSignedInDesk(work) {
  const service = await startLocalService();
  let ui = null;
  let browser = null;
  try {
    ui = await serveUi();
    browser = await launchBrowser();
    const page = await browser.newPage();
    const session = await signInAtService(service.apiUrl);
    return await work({
      service,
      browser,
      page,
      api: serviceApi(service.apiUrl, session),
      /** Opens the desk, signed in, in `page` (or another page of the browser). */
      openDesk: (on = page) => openDesk(on, ui.url, signedInStorage(service.apiUrl, session)),
    });
  } finally {
    await browser?.close();
    await ui?.stop();
    await service.stop();
  }
}
