import { expect, it } from 'vitest';
import { newRequestKey } from './requestKey.js';

it('is 32 hex characters, within the service key alphabet', () => {
  expect(newRequestKey()).toMatch(/^[0-9a-f]{32}$/);
});

it('differs from call to call', () => {
  const keys = new Set(Array.from({ length: 50 }, newRequestKey));
  expect(keys.size).toBe(50);
});
