import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startActiveInterval } from './activeInterval.js';

let visibility;
let online;
let stop;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  visibility = 'visible';
  online = true;
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
});
afterEach(() => {
  stop?.();
  stop = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function become(change) {
  if ('visibility' in change) {
    visibility = change.visibility;
    document.dispatchEvent(new Event('visibilitychange'));
  }
  if ('online' in change) {
    online = change.online;
    window.dispatchEvent(new Event(online ? 'online' : 'offline'));
  }
}

describe('a timer that rests while nobody sees its work', () => {
  it('runs every interval while the page is shown, not at once at the start', () => {
    const work = vi.fn();
    stop = startActiveInterval(work, 1000);
    expect(work).not.toHaveBeenCalled();
    vi.advanceTimersByTime(3000);
    expect(work).toHaveBeenCalledTimes(3);
  });

  it.each([
    ['the page is hidden', { visibility: 'hidden' }, { visibility: 'visible' }, false, 0],
    ['the network is gone, for work that needs it', { online: false }, { online: true }, true, 1],
  ])('stops while %s and runs at once when it is back', (_, away, back, needsNetwork, lastRuns) => {
    const work = vi.fn();
    stop = startActiveInterval(work, 1000, { needsNetwork });
    vi.advanceTimersByTime(1000);
    expect(work).toHaveBeenCalledTimes(1);

    become(away);
    expect(work).toHaveBeenCalledTimes(1 + lastRuns);
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(10000);
    expect(work).toHaveBeenCalledTimes(1 + lastRuns);

    become(back);
    expect(work).toHaveBeenCalledTimes(2 + lastRuns);
    vi.advanceTimersByTime(1000);
    expect(work).toHaveBeenCalledTimes(3 + lastRuns);
  });

  it('keeps running without network when its work does not need it', () => {
    const work = vi.fn();
    stop = startActiveInterval(work, 1000);
    become({ online: false });
    vi.advanceTimersByTime(2000);
    expect(work).toHaveBeenCalledTimes(2);
  });

  it('does not start while the page is hidden, and starts when it is shown', () => {
    visibility = 'hidden';
    const work = vi.fn();
    stop = startActiveInterval(work, 1000);
    vi.advanceTimersByTime(5000);
    expect(work).not.toHaveBeenCalled();
    become({ visibility: 'visible' });
    expect(work).toHaveBeenCalledTimes(1);
  });

  it('once stopped, neither its timer nor a return of the page runs it again', () => {
    const work = vi.fn();
    startActiveInterval(work, 1000, { needsNetwork: true })();
    expect(vi.getTimerCount()).toBe(0);
    become({ visibility: 'hidden' });
    become({ visibility: 'visible', online: false });
    become({ online: true });
    vi.advanceTimersByTime(5000);
    expect(work).not.toHaveBeenCalled();
  });
});
