// The tokens in the real window: after a sign-in neither is in the page's local storage; the
// host keeps them (under the virtual display there is no secret service, so in its file store),
// a restart of the program resumes the session from there, and after a sign-out a restart does
// not. Every program of this file starts on one fresh data folder of its own.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDriver, openSession, pressButton, setUpAndSignIn } from './webdriver.mjs';
import { startLocalService, demoSchool } from '../e2e/harness.js';

let service;
before(async () => {
  service = await startLocalService();
});
after(async () => {
  await service?.stop();
});

/** Starts the program on `dataHome`; resolves to { session, stop } once its page has painted. */
async function startProgram(dataHome) {
  const driver = await startDriver({ dataHome });
  const session = await openSession(driver);
  return {
    session,
    driver,
    async stop() {
      await session.close();
      await driver.stop();
    },
  };
}

const storedTokens = (session) =>
  session.run('return ["kawira_api_token", "kawira_auth_token"].filter((key) => localStorage.getItem(key) !== null);');

/** Waits for the workspace and tells whether the sign-in dialog covers it. */
async function signInShown(session) {
  await session.waitFor('.connection-pill');
  return session.run('return !!document.querySelector("input[type=password]");');
}

test('a signed-in session survives a restart from the host store, and a sign-out ends it for good', async () => {
  const dataHome = mkdtempSync(join(tmpdir(), 'kawira-secrets-'));
  const secretsFolder = join(dataHome, 'id.kawira.Arsana', 'secrets');

  const first = await startProgram(dataHome);
  try {
    await setUpAndSignIn(first.session, { apiUrl: service.apiUrl, code: demoSchool.code, token: demoSchool.apiToken });
    assert.deepEqual(await storedTokens(first.session), []);
    assert.match(first.driver.stderr(), /secrets are kept in a file of mode 0600/);
  } finally {
    await first.stop();
  }
  assert.equal(statSync(secretsFolder).mode & 0o777, 0o700);
  for (const name of ['kawira_api_token', 'kawira_auth_token']) {
    assert.equal(statSync(join(secretsFolder, name)).mode & 0o777, 0o600, name);
  }

  const second = await startProgram(dataHome);
  try {
    assert.equal(await signInShown(second.session), false, 'signed in again after the restart');
    assert.deepEqual(await storedTokens(second.session), []);
    await second.session.waitFor('.swal2-container', { gone: true });
    await second.session.click('.ribbon-tab[data-ribbon-tab=settings]');
    await pressButton(second.session, 'Keluar Sesi');
    await second.session.click('.swal2-confirm');
    await second.session.waitFor('input[type=password]');
  } finally {
    await second.stop();
  }

  const third = await startProgram(dataHome);
  try {
    assert.equal(await signInShown(third.session), true, 'signed out after the restart');
  } finally {
    await third.stop();
  }
});
