import { describe, expect, it } from 'vitest';
import { pingFailureText, pingLatencyText } from './connectionTest.js';

describe('connection test texts', () => {
  it.each([
    ['the failure message', new Error('Network Error'), 'Network Error'],
    ['a status failure', new Error('Request failed with status code 503'), 'Request failed with status code 503'],
    ['an empty message', new Error(''), 'Perangkat tidak dapat terhubung ke server perpustakaan.'],
    ['a message that is not text', { message: 7 }, 'Perangkat tidak dapat terhubung ke server perpustakaan.'],
    ['nothing thrown', undefined, 'Perangkat tidak dapat terhubung ke server perpustakaan.'],
  ])('a failed test with %s reads as it', (_, error, text) => {
    expect(pingFailureText(error)).toBe(text);
  });

  it.each([
    [42, 'Latensi respons: 42 ms.'],
    [0, 'Latensi respons: 0 ms.'],
  ])('a good test at %i ms reads %j', (latency, text) => {
    expect(pingLatencyText(latency)).toBe(text);
  });
});
