import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { chooseSecretStore, createSecretKeeper, hostSecretStore, localSecretStore } from './secrets.js';
import { hostSecretsDouble } from '../testing/hostSecretsDouble.js';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('the choice of store', () => {
  it.each([
    ['no host', undefined, false],
    ['a host without invoke', { windowLabel: 'main' }, false],
    ['the desktop host', hostSecretsDouble().host, true],
  ])('with %s', (_, host, inHost) => {
    expect(chooseSecretStore(host).inHost).toBe(inHost);
  });
});

describe('in the desktop host', () => {
  it('reads both secrets from the host store and keeps nothing in local storage', async () => {
    const store = hostSecretsDouble({ kawira_api_token: 'tok-sekolah', kawira_auth_token: 'sesi' });
    const keeper = createSecretKeeper(hostSecretStore(store.host));
    expect(keeper.current('kawira_auth_token')).toBe('');
    expect(await keeper.load()).toEqual({ apiToken: 'tok-sekolah', authToken: 'sesi' });
    expect(keeper.current('kawira_auth_token')).toBe('sesi');
    expect(store.requests).toEqual([
      { operation: 'secret_read', name: 'kawira_api_token', label: 'main' },
      { operation: 'secret_read', name: 'kawira_auth_token', label: 'main' },
    ]);
    expect(localStorage.length).toBe(0);
  });

  it('moves tokens that an older version left in local storage into the host store', async () => {
    localStorage.setItem('kawira_api_token', 'tok-lama');
    localStorage.setItem('kawira_auth_token', 'sesi-lama');
    localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
    const store = hostSecretsDouble({ kawira_auth_token: 'sesi-tua' });
    const keeper = createSecretKeeper(hostSecretStore(store.host));
    expect(await keeper.load()).toEqual({ apiToken: 'tok-lama', authToken: 'sesi-lama' });
    expect(Object.fromEntries(store.kept)).toEqual({ kawira_api_token: 'tok-lama', kawira_auth_token: 'sesi-lama' });
    expect(localStorage.getItem('kawira_api_token')).toBeNull();
    expect(localStorage.getItem('kawira_auth_token')).toBeNull();
    expect(localStorage.getItem('kawira_school_code')).toBe('SMPN3WANGKARA');
    // The next start finds them in the store.
    expect(await createSecretKeeper(hostSecretStore(store.host)).load()).toEqual({
      apiToken: 'tok-lama',
      authToken: 'sesi-lama',
    });
  });

  it('leaves a token in local storage when the host store refuses it, and uses it for this run', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem('kawira_api_token', 'tok-lama');
    const store = hostSecretsDouble();
    store.fail('secret_write');
    const keeper = createSecretKeeper(hostSecretStore(store.host));
    expect((await keeper.load()).apiToken).toBe('tok-lama');
    expect(localStorage.getItem('kawira_api_token')).toBe('tok-lama');
    expect(console.error).toHaveBeenCalledWith('Secret store error:', 'secret_write failed');
  });

  it('a store that cannot be read counts as holding nothing', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const store = hostSecretsDouble({ kawira_api_token: 'tok' });
    store.fail('secret_read');
    expect(await createSecretKeeper(hostSecretStore(store.host)).load()).toEqual({ apiToken: '', authToken: '' });
  });

  it('keeps and forgets in memory at once and in the host store after', async () => {
    const store = hostSecretsDouble();
    const keeper = createSecretKeeper(hostSecretStore(store.host));
    const kept = keeper.keep('kawira_auth_token', 'sesi-1');
    expect(keeper.current('kawira_auth_token')).toBe('sesi-1');
    expect(await kept).toBe(true);
    expect(store.kept.get('kawira_auth_token')).toBe('sesi-1');
    const forgotten = keeper.forget('kawira_auth_token');
    expect(keeper.current('kawira_auth_token')).toBe('');
    expect(await forgotten).toBe(true);
    expect(store.kept.has('kawira_auth_token')).toBe(false);
    expect(localStorage.length).toBe(0);
  });
});

describe('in a plain browser', () => {
  it('keeps the secrets in local storage as before', async () => {
    localStorage.setItem('kawira_api_token', 'tok');
    const keeper = createSecretKeeper(localSecretStore());
    expect(await keeper.load()).toEqual({ apiToken: 'tok', authToken: '' });
    keeper.keep('kawira_auth_token', 'sesi');
    expect(localStorage.getItem('kawira_auth_token')).toBe('sesi');
    localStorage.setItem('kawira_auth_token', 'sesi-2');
    expect(keeper.current('kawira_auth_token')).toBe('sesi-2');
    keeper.forget('kawira_auth_token');
    expect(localStorage.getItem('kawira_auth_token')).toBeNull();
  });
});
