import { expect, it, vi } from 'vitest';

// Nothing here is read after the case: if these timers outlived the page they would fire with no
// `window` and the run would report the error against this file.
it('timers still running after the last case end with the page', async () => {
  const seen = [];
  const tick = () => {
    seen.push(window.innerWidth);
    setTimeout(tick, 1);
  };
  tick();
  setInterval(() => window.innerWidth, 1);
  await vi.waitFor(() => expect(seen.length).toBeGreaterThan(2));
});
