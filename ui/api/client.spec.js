import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultServiceUrl } from 'virtual:kawira-build-settings';
import { startServiceDouble } from '../testing/serviceDouble.js';

let service;

beforeAll(async () => {
  service = await startServiceDouble({
    'GET /api/books': () => ({ body: { data: [] } }),
    'POST /api/loans': (req, body) => ({ status: 201, body: { data: { echoed: body } } }),
    'GET /api/refused': () => ({ status: 422, body: { message: 'Kuota peminjaman penuh.' } }),
    'GET /api/broken': () => ({ status: 500, body: {} }),
    'GET /api/hang': 'hang',
  });
});
afterAll(() => service.stop());

async function freshClient() {
  vi.resetModules();
  return import('./client.js');
}

beforeEach(() => {
  localStorage.clear();
  service.requests.length = 0;
});

describe('apiClient', () => {
  it('starts at the stored address, or the default address when none is stored', async () => {
    expect((await freshClient()).apiClient.defaults.baseURL).toBe(defaultServiceUrl);
    localStorage.setItem('kawira_api_url', 'http://10.0.0.5/api');
    expect((await freshClient()).apiClient.defaults.baseURL).toBe('http://10.0.0.5/api');
  });

  it('has JSON headers and a 15 000 ms time-out', async () => {
    const { apiClient } = await freshClient();
    expect(apiClient.defaults.timeout).toBe(15000);
    expect(apiClient.defaults.headers['Content-Type']).toBe('application/json');
    expect(apiClient.defaults.headers.Accept).toBe('application/json');
  });

  it.each([
    ['nothing stored', {}, undefined, undefined],
    ['empty values stored', { kawira_auth_token: '', kawira_school_id: '' }, undefined, undefined],
    ['token and school', { kawira_auth_token: 'tok-1', kawira_school_id: '7' }, 'Bearer tok-1', '7'],
    ['school only', { kawira_school_id: '9' }, undefined, '9'],
  ])('sends the session headers only when stored (%s)', async (_, stored, authorization, schoolId) => {
    const { apiClient, applyServerUrl } = await freshClient();
    applyServerUrl(service.origin);
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    await apiClient.get('/books');
    const [request] = service.requests;
    expect(request.headers.authorization).toBe(authorization);
    expect(request.headers['x-school-id']).toBe(schoolId);
    expect(request.headers.accept).toBe('application/json');
  });

  it('reads the token afresh for every request', async () => {
    const { apiClient, applyServerUrl } = await freshClient();
    applyServerUrl(service.origin);
    localStorage.setItem('kawira_auth_token', 'first');
    await apiClient.get('/books');
    localStorage.removeItem('kawira_auth_token');
    await apiClient.get('/books');
    expect(service.requests.map((r) => r.headers.authorization)).toEqual(['Bearer first', undefined]);
  });

  it('sends JSON bodies and drops query parameters that are null or undefined', async () => {
    const { apiClient, applyServerUrl } = await freshClient();
    applyServerUrl(service.origin);
    const response = await apiClient.post('/loans', { member_id: 3, book_id: 8 });
    expect(response.status).toBe(201);
    expect(response.data.data.echoed).toEqual({ member_id: 3, book_id: 8 });
    expect(service.requests[0].headers['content-type']).toMatch(/^application\/json/);

    await apiClient.get('/books', { params: { page: 2, search: undefined, ddc: null } });
    expect([...service.requests[1].query.keys()]).toEqual(['page']);
  });

  it.each(['http://evil.example/api/steal', 'https://evil.example/x', '//evil.example/x', 'javascript:alert(1)'])(
    'refuses the absolute address %s without sending anything',
    async (url) => {
      const { apiClient, applyServerUrl } = await freshClient();
      applyServerUrl(service.origin);
      localStorage.setItem('kawira_auth_token', 'secret');
      await expect(apiClient.get(url)).rejects.toThrow(/alamat harus relatif/);
      expect(service.requests).toHaveLength(0);
    },
  );
});

describe('applyServerUrl', () => {
  it.each([
    ['https://perpus.example.id', 'https://perpus.example.id/api'],
    ['https://perpus.example.id/', 'https://perpus.example.id/api'],
    ['https://perpus.example.id/api', 'https://perpus.example.id/api'],
    ['https://perpus.example.id/api///', 'https://perpus.example.id/api'],
    ['https://perpus.example.id/api/v2', 'https://perpus.example.id/api/v2/api'],
    ['https://perpus.example.id/API', 'https://perpus.example.id/API/api'],
    ['http://127.0.0.1:8787', 'http://127.0.0.1:8787/api'],
  ])('%s becomes %s, stored and applied', async (typed, expected) => {
    const { apiClient, applyServerUrl } = await freshClient();
    applyServerUrl(typed);
    expect(localStorage.getItem('kawira_api_url')).toBe(expected);
    expect(apiClient.defaults.baseURL).toBe(expected);
  });

  it('sends later requests to the new address', async () => {
    const { apiClient, applyServerUrl } = await freshClient();
    applyServerUrl(`${service.origin}/`);
    await apiClient.get('/books');
    expect(service.requests[0].path).toBe('/api/books');
  });
});

describe('failures', () => {
  it.each([
    ['the service message', '/refused', 'Kuota peminjaman penuh.'],
    ['the client text for a status without message', '/broken', 'Request failed with status code 500'],
  ])('a failing status yields %s', async (_, path, text) => {
    const { apiClient, applyServerUrl, failureText } = await freshClient();
    applyServerUrl(service.origin);
    const error = await apiClient.get(path).catch((e) => e);
    expect(error.response.status).toBeGreaterThanOrEqual(400);
    expect(failureText(error, 'Cadangan.')).toBe(text);
  });

  // The browser's own "Network Error" text is checked by the end-to-end suite; the test DOM
  // words connection failures differently, and the client must pass either on unchanged.
  it("an unreachable service rejects without a response, with the client's own text", async () => {
    const { apiClient, applyServerUrl, failureText } = await freshClient();
    applyServerUrl('http://127.0.0.1:9');
    const error = await apiClient.get('/books').catch((e) => e);
    expect(error.response).toBeUndefined();
    expect(failureText(error, 'Cadangan.')).toBe(error.message);
  });

  // The test DOM's XMLHttpRequest has no time-out, so this request goes through node's HTTP.
  it('a request that gets no answer ends with the time-out text', async () => {
    const { apiClient, applyServerUrl, failureText } = await freshClient();
    applyServerUrl(service.origin);
    const error = await apiClient.get('/hang', { timeout: 200, adapter: 'http' }).catch((e) => e);
    expect(error.response).toBeUndefined();
    expect(failureText(error, 'Cadangan.')).toBe('timeout of 200ms exceeded');
  });

  it.each([
    ['an empty service message', { response: { data: { message: '' } }, message: 'Network Error' }, 'Network Error'],
    ['a non-text service message', { response: { data: { message: { x: 1 } } }, message: '' }, 'Cadangan.'],
    ['no error at all', undefined, 'Cadangan.'],
  ])('falls back past %s', async (_, error, text) => {
    const { failureText } = await freshClient();
    expect(failureText(error, 'Cadangan.')).toBe(text);
  });
});

describe('readPage', () => {
  it.each([
    [
      'array with meta',
      { data: [1, 2], meta: { total: 40, last_page: 20 } },
      { rows: [1, 2], total: 40, lastPage: 20 },
    ],
    ['nested object', { data: { data: [1], total: 9, last_page: 9 } }, { rows: [1], total: 9, lastPage: 9 }],
    ['array without meta', { data: [1, 2, 3] }, { rows: [1, 2, 3], total: 3, lastPage: 1 }],
    ['nested without totals', { data: { data: [5] } }, { rows: [5], total: 1, lastPage: 1 }],
    ['no payload', {}, { rows: [], total: 0, lastPage: 1 }],
    ['null body', null, { rows: [], total: 0, lastPage: 1 }],
  ])('reads %s', async (_, body, page) => {
    const { readPage } = await freshClient();
    expect(readPage({ data: body })).toEqual(page);
  });
});

describe('readShapedPage', () => {
  it.each([
    ['array with meta', { data: [1, 2], meta: { total: 40, last_page: 3 } }, { rows: [1, 2], total: 40, lastPage: 3 }],
    ['page object', { data: { data: [1], total: 16, last_page: 2 } }, { rows: [1], total: 16, lastPage: 2 }],
    ['empty page object', { data: { data: [], total: 0, last_page: 0 } }, { rows: [], total: 0, lastPage: 0 }],
    ['array without meta', { data: [1, 2, 3] }, { rows: [1, 2, 3], total: 3, lastPage: 1 }],
    ['page object without totals', { data: { data: [5] } }, { rows: [5], total: 1, lastPage: 1 }],
    ['no payload', { message: 'ok' }, null],
    ['payload object without a list', { data: { total: 3 } }, null],
    ['payload object with a non-list data', { data: { data: 'x' } }, null],
    ['null payload', { data: null }, null],
    ['text payload', { data: 'x' }, null],
    ['null body', null, null],
  ])('reads %s', async (_, body, page) => {
    const { readShapedPage } = await freshClient();
    expect(readShapedPage({ data: body })).toEqual(page);
  });
});
