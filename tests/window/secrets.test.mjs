// The tokens in the real window: after a sign-in neither is in the page's local storage; the
// host keeps them (under the virtual display there is no secret service, so in its file store),
// a restart of the program resumes the session from there, and after a sign-out a restart does
// not. The file's programs share one fresh data folder, as the runs of one counter PC do.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDriver, openSession, pressButton, setUpAndSignIn } from './webdriver.mjs';
import { startLocalService, demoSchool } from '../e2e/harness.js';
import { signInAtService, signedInStorage } from '../e2e/deskSession.js';

let service;
before(async () => {
  service = await startLocalService();
});
after(async () => {
  await service?.stop();
});

const storedTokens = (session) =>
  session.run('return ["kawira_api_token", "kawira_auth_token"].filter((key) => localStorage.getItem(key) !== null);');

/** Waits for the workspace and tells whether the sign-in dialog covers it. */
async function signInShown(session) {
  await session.waitFor('.connection-pill');
  return session.run('return !!document.querySelector("input[type=password]");');
}

test('a signed-in session survives a restart from the host store, and a sign-out ends it for good', async (t) => {
  // One driver on one data folder; each session is one run of the program, ended by closing it.
  const driver = await startDriver({ dataHome: mkdtempSync(join(tmpdir(), 'kawira-secrets-')) });
  t.after(() => driver.stop());
  const secretsFolder = join(driver.dataHome, 'id.kawira.Arsana', 'secrets');

  const first = await openSession(driver);
  await setUpAndSignIn(first, { apiUrl: service.apiUrl, code: demoSchool.code, token: demoSchool.apiToken });
  assert.deepEqual(await storedTokens(first), []);
  await first.close();
  assert.match(driver.stderr(), /secrets are kept in a file of mode 0600/);
  assert.equal(statSync(secretsFolder).mode & 0o777, 0o700);
  for (const name of ['kawira_api_token', 'kawira_auth_token']) {
    assert.equal(statSync(join(secretsFolder, name)).mode & 0o777, 0o600, name);
  }

  const second = await openSession(driver);
  assert.equal(await signInShown(second), false, 'signed in again after the restart');
  assert.deepEqual(await storedTokens(second), []);
  await second.waitFor('.swal2-container', { gone: true });
  await second.click('.ribbon-tab[data-ribbon-tab=settings]');
  await pressButton(second, 'Keluar Sesi');
  await second.click('.swal2-confirm');
  await second.waitFor('input[type=password]');
  await second.close();

  const third = await openSession(driver);
  assert.equal(await signInShown(third), true, 'signed out after the restart');
  await third.close();
});

test('tokens an older version left in local storage move to the host store on the first start', async (t) => {
  const driver = await startDriver({ dataHome: mkdtempSync(join(tmpdir(), 'kawira-secrets-')) });
  t.after(() => driver.stop());
  const signedIn = await signInAtService(service.apiUrl);
  const session = await openSession(driver);
  t.after(() => session.close());
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
  await session.navigate('kawira://localhost/');
  assert.equal(await signInShown(session), false, 'still signed in');
  assert.deepEqual(await storedTokens(session), []);
  const secretsFolder = join(driver.dataHome, 'id.kawira.Arsana', 'secrets');
  assert.equal(readFileSync(join(secretsFolder, 'kawira_auth_token'), 'utf8'), signedIn.token);
  assert.equal(readFileSync(join(secretsFolder, 'kawira_api_token'), 'utf8'), demoSchool.apiToken);
});
