// The desk benchmark's rounds in the real window (the WebDriver build in WebKitGTK, driven by
// WebKitWebDriver), so the engine we ship is measured too; keys arrive through the driver.
// Usage: tools/with-display.sh node bench/desk/desk_window_bench.mjs [rounds]
//   (KAWIRA_BUILD_DIR as for tests/window, KAWIRA_SERVICE_BIN as for tests/e2e)
import { startLocalService } from '../../tests/e2e/harness.js';
import { serviceApi, signInAtService, signedInStorage } from '../../tests/e2e/deskSession.js';
import { keys, openSession, startDriver } from '../../tests/window/webdriver.mjs';
import { armDeskTimer, deskFixtures, lendTimer, reportDesk, runDeskRounds, scanTimer } from './deskRounds.mjs';

const rounds = Number(process.argv[2] ?? 8);

const service = await startLocalService();
const driver = await startDriver();
let session;
try {
  const signedIn = await signInAtService(service.apiUrl);
  const plan = await deskFixtures(serviceApi(service.apiUrl, signedIn), rounds);
  session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk input[name=memberCode]');
  const arm = (timer) => session.run(`(${armDeskTimer})(args[0]);`, [timer]);
  const timing = () => session.run('return await window.deskBenchTiming;');
  const figures = await runDeskRounds(plan, {
    async scanMember(nisn) {
      await session.type('input[name=memberCode]', nisn + keys.enter);
      await session.waitFor('.member-name');
    },
    async scanBook(barcode) {
      await session.type('input[name=bookCode]', barcode);
      await arm(scanTimer);
      await session.type('input[name=bookCode]', keys.enter, { clear: false });
      const figure = await timing();
      await session.waitFor('.circulation-desk .fa-spin', { gone: true });
      return figure;
    },
    async lend() {
      await arm(lendTimer);
      await session.type('input[name=bookCode]', keys.f10, { clear: false });
      return timing();
    },
    async nextMember() {
      await session.click('.swal2-confirm');
      await session.waitFor('.swal2-container', { gone: true, timeoutMs: 30000 });
      await session.waitFor('.member-name', { gone: true });
    },
  });
  reportDesk(
    `circulation desk, real window (WebKitGTK), local service on loopback, ${rounds - 1} counted rounds`,
    figures,
  );
} finally {
  await session?.close();
  await driver.stop();
  await service.stop();
}
