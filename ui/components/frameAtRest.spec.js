// The frame is on screen all day: at rest nothing in it may animate, since every frame of an
// animation is painted again in software and keeps the machine busy.
import { afterEach, describe, expect, it } from 'vitest';
import { mountWithStores, unmountAll } from '../testing/mountWithStores.js';
import OfficeRibbonBar from './OfficeRibbonBar.vue';
import OfficeStatusBar from './OfficeStatusBar.vue';
import OfficeTabBar from './OfficeTabBar.vue';
import OfficeTitleBar from './OfficeTitleBar.vue';

afterEach(unmountAll);

// Tailwind's animations (pulse, ping, spin, bounce) and Font Awesome's (spin, pulse, beat, fade…).
const animating = /^(animate-(?!none)|fa-(spin|pulse|beat|fade|bounce|flip|shake))/;

describe('the frame at rest', () => {
  it.each([
    ['title bar', OfficeTitleBar],
    ['ribbon', OfficeRibbonBar],
    ['tab bar', OfficeTabBar],
    ['status bar', OfficeStatusBar],
  ])('the %s shows nothing that animates', (_, component) => {
    const { wrapper } = mountWithStores(component);
    const moving = wrapper.findAll('*').flatMap((element) => element.classes().filter((name) => animating.test(name)));
    expect(moving).toEqual([]);
  });
});
