import { describe, expect, it } from 'vitest';
import { tabViewMounted, tabViewUnmounted, whenTabViewMounted } from './tabViews.js';

const settled = async (promise) => {
  let done = false;
  promise.then(() => (done = true));
  await Promise.resolve();
  await Promise.resolve();
  return done;
};

describe('whenTabViewMounted', () => {
  it('waits until the view mounts, then resolves every waiter', async () => {
    const first = whenTabViewMounted('catalog');
    const second = whenTabViewMounted('catalog');
    expect(await settled(first)).toBe(false);
    tabViewMounted('labels');
    expect(await settled(first)).toBe(false);
    tabViewMounted('catalog');
    expect(await settled(first)).toBe(true);
    expect(await settled(second)).toBe(true);
    tabViewUnmounted('catalog');
    tabViewUnmounted('labels');
  });

  it('resolves at once for a mounted view and waits again after the view has ended', async () => {
    tabViewMounted('catalog');
    expect(await settled(whenTabViewMounted('catalog'))).toBe(true);
    tabViewUnmounted('catalog');
    const reopened = whenTabViewMounted('catalog');
    expect(await settled(reopened)).toBe(false);
    tabViewMounted('catalog');
    expect(await settled(reopened)).toBe(true);
    tabViewUnmounted('catalog');
  });
});
