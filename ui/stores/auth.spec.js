import { beforeEach, describe, expect, it } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { useAuthStore } from './auth.js';
import { useDeviceStore } from './device.js';
import { useScriptedService } from '../testing/scriptedService.js';

let loginAnswer;
const operator = { id: 1, name: 'Bu Ratna', roles: ['librarian', 'teacher'] };
const school = { id: 12, school_name: 'SMP NEGERI 3 WANGKARA' };

const service = useScriptedService(() =>
  startServiceDouble({
    'POST /api/perpustakaan/desktop/login': () => loginAnswer,
    'GET /api/books': () => ({ body: { data: [] } }),
  }),
);

beforeEach(() => {
  loginAnswer = { body: { data: { token: 'sesi-1', user: operator, school } } };
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  localStorage.setItem('kawira_api_token', 'tok-sekolah');
  setActivePinia(createPinia());
});

describe('stored session', () => {
  it('resumes a stored session', () => {
    localStorage.setItem('kawira_auth_token', 'sesi-lama');
    localStorage.setItem('kawira_user', JSON.stringify(operator));
    localStorage.setItem('kawira_school', JSON.stringify(school));
    const auth = useAuthStore();
    expect(auth.isAuthenticated).toBe(true);
    expect(auth.school).toEqual({ id: 12, schoolName: 'SMP NEGERI 3 WANGKARA' });
    expect(auth.operatorName).toBe('Bu Ratna');
    expect(auth.operatorRole).toBe('librarian');
  });

  it.each([
    ['unreadable JSON', '{nama: rusak'],
    ['JSON that is not a record', '"teks"'],
    ['JSON null', 'null'],
    ['nothing', null],
  ])('with %s in kawira_user counts as signed out and drops the stale token', (_, userText) => {
    localStorage.setItem('kawira_auth_token', 'sesi-lama');
    if (userText !== null) localStorage.setItem('kawira_user', userText);
    const auth = useAuthStore();
    expect(auth.isAuthenticated).toBe(false);
    expect(auth.token).toBe('');
    expect(localStorage.getItem('kawira_auth_token')).toBeNull();
  });

  it('reads an unreadable kawira_school as no school record', () => {
    localStorage.setItem('kawira_auth_token', 'sesi-lama');
    localStorage.setItem('kawira_user', JSON.stringify(operator));
    localStorage.setItem('kawira_school', '{rusak');
    const auth = useAuthStore();
    expect(auth.isAuthenticated).toBe(true);
    expect(auth.school).toBeNull();
  });
});

describe('derived values', () => {
  it.each([
    [{ name: 'Pak Dedi', roles: ['admin'] }, 'Pak Dedi', 'admin'],
    [{ name: 'Bu Sari', roles: ['librarian', 'admin'] }, 'Bu Sari', 'librarian'],
    [{ name: '', roles: [] }, 'Petugas Pustaka', 'librarian'],
    [null, 'Petugas Pustaka', 'librarian'],
  ])('user %j shows as %s / %s', (user, name, role) => {
    const auth = useAuthStore();
    auth.user = user;
    expect([auth.operatorName, auth.operatorRole]).toEqual([name, role]);
  });

  it.each([
    [{ name: '', roles: ['admin'] }, true],
    [{ name: '', roles: ['librarian', 'admin'] }, true],
    [{ name: '', roles: ['librarian'] }, false],
    [{ name: '', roles: [] }, false],
    [null, false],
  ])('user %j may change the loan rules: %s', (user, expected) => {
    const auth = useAuthStore();
    auth.user = user;
    expect(auth.isSchoolAdmin).toBe(expected);
  });

  it.each([
    ['token and user', 't', { name: '', roles: [] }, true],
    ['token without user', 't', null, false],
    ['user without token', '', { name: '', roles: [] }, false],
  ])('isAuthenticated with %s is %s', (_, token, user, expected) => {
    const auth = useAuthStore();
    auth.token = token;
    auth.user = user;
    expect(auth.isAuthenticated).toBe(expected);
  });
});

describe('login', () => {
  it('sends the school credentials with the trimmed login and the password as typed', async () => {
    useDeviceStore();
    const auth = useAuthStore();
    await auth.login('  admin@sekolah.sch.id ', '  rahasia ');
    expect(service.requests[0].body).toEqual({
      school_identifier: 'SMPN3WANGKARA',
      api_token: 'tok-sekolah',
      login: 'admin@sekolah.sch.id',
      password: '  rahasia ',
    });
  });

  it('keeps the session in the store and in local storage, then signs later requests', async () => {
    const auth = useAuthStore();
    const answer = await auth.login('admin', 'pw');
    expect(answer.token).toBe('sesi-1');
    expect(auth.user).toEqual({ name: 'Bu Ratna', roles: ['librarian', 'teacher'] });
    expect(auth.school).toEqual({ id: 12, schoolName: 'SMP NEGERI 3 WANGKARA' });
    expect(auth.isAuthenticated).toBe(true);
    expect(localStorage.getItem('kawira_auth_token')).toBe('sesi-1');
    expect(JSON.parse(localStorage.getItem('kawira_user'))).toEqual(operator);
    expect(JSON.parse(localStorage.getItem('kawira_school'))).toEqual(school);
    expect(localStorage.getItem('kawira_school_id')).toBe('12');

    const { apiClient } = await import('../api/client.js');
    await apiClient.get('/books');
    expect(service.requests[1].headers).toMatchObject({ authorization: 'Bearer sesi-1', 'x-school-id': '12' });
  });

  it('an answer without a school stores an empty school id, so no X-School-Id follows', async () => {
    localStorage.setItem('kawira_school_id', '99');
    loginAnswer = { body: { data: { token: 'sesi-2', user: operator } } };
    const auth = useAuthStore();
    await auth.login('admin', 'pw');
    expect(localStorage.getItem('kawira_school_id')).toBe('');
    expect(auth.school).toBeNull();
    const { apiClient } = await import('../api/client.js');
    await apiClient.get('/books');
    expect(service.requests[1].headers['x-school-id']).toBeUndefined();
  });

  it.each([
    ['no token', { data: { user: operator, school } }, 'Gagal mendapatkan token sesi dari server.'],
    ['an empty token', { data: { token: '', user: operator } }, 'Gagal mendapatkan token sesi dari server.'],
    ['no payload', {}, 'Gagal mendapatkan token sesi dari server.'],
    [
      'a token but no operator record',
      { data: { token: 'sesi-3', school } },
      'Data petugas tidak diterima dari server.',
    ],
  ])('refuses an answer with %s and stays signed out', async (_, body, text) => {
    loginAnswer = { body };
    const auth = useAuthStore();
    await expect(auth.login('admin', 'pw')).rejects.toThrow(text);
    expect(auth.isAuthenticated).toBe(false);
    expect(auth.token).toBe('');
    expect(localStorage.getItem('kawira_auth_token')).toBeNull();
  });

  it('passes a refusal on unchanged and leaves the session as it was', async () => {
    loginAnswer = { status: 401, body: { message: 'Kata sandi salah.' } };
    const auth = useAuthStore();
    const error = await auth.login('admin', 'salah').catch((e) => e);
    expect(error.response.data.message).toBe('Kata sandi salah.');
    expect(auth.isAuthenticated).toBe(false);
  });
});

it('logout ends the session locally and leaves the connection and saved login', async () => {
  localStorage.setItem('kawira_saved_login', 'admin');
  const auth = useAuthStore();
  await auth.login('admin', 'pw');
  auth.logout();
  expect([auth.token, auth.user, auth.school, auth.isAuthenticated]).toEqual(['', null, null, false]);
  for (const key of ['kawira_auth_token', 'kawira_user', 'kawira_school']) expect(localStorage.getItem(key)).toBeNull();
  expect(localStorage.getItem('kawira_school_id')).toBe('12');
  expect(localStorage.getItem('kawira_saved_login')).toBe('admin');
  expect(localStorage.getItem('kawira_school_code')).toBe('SMPN3WANGKARA');
  expect(service.requests).toHaveLength(1);
});
