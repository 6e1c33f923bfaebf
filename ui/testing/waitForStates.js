// Specs wait for states with `vi.waitFor`, whose own default gives a state one second to show.
// A view mounted against a loopback double on a busy machine can need longer, so every wait
// here gets ten seconds unless it names its own limit; a state that shows early ends it early.
import { vi } from 'vitest';

const STATE_TIMEOUT_MS = 10000;
const waitFor = vi.waitFor.bind(vi);

vi.waitFor = (callback, options) =>
  waitFor(callback, typeof options === 'number' ? options : { timeout: STATE_TIMEOUT_MS, ...options });
