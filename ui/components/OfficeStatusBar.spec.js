import { afterEach, describe, expect, it, vi } from 'vitest';
import { nextTick } from 'vue';
import { useAuthStore } from '../stores/auth.js';
import { useWorkspaceStore } from '../stores/workspace.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import OfficeStatusBar from './OfficeStatusBar.vue';

let wrapper;
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.useRealTimers();
});

function mountBar() {
  ({ wrapper } = mountWithStores(OfficeStatusBar));
  return wrapper;
}

describe('figures of the day', () => {
  it('read 0 and Rp 0 until the reports view has reported', () => {
    mountBar();
    expect(wrapper.get('.status-overdue').text()).toBe('0');
    expect(wrapper.get('.status-fines').text()).toBe('Rp 0');
    expect(wrapper.text()).toContain('Jatuh Tempo: 0');
    expect(wrapper.text()).toContain('Denda Tertunda: Rp 0');
  });

  it.each([
    [15000, 'Rp 15.000'],
    [1234567, 'Rp 1.234.567'],
    [999.6, 'Rp 1.000'],
    [undefined, 'Rp 0'],
    [null, 'Rp 0'],
  ])('unpaid fines %s are shown as %s', async (unpaidFines, shown) => {
    mountBar();
    useWorkspaceStore().$patch({ overdueCount: 7, unpaidFinesTotal: unpaidFines });
    await nextTick();
    expect(wrapper.get('.status-overdue').text()).toBe('7');
    expect(wrapper.get('.status-fines').text()).toBe(shown);
  });

  it('hide below 768 px wide while the clock stays', () => {
    mountBar();
    expect(wrapper.get('.status-figures').classes()).toEqual(expect.arrayContaining(['hidden', 'md:flex']));
    expect(wrapper.get('.status-clock').classes()).not.toContain('hidden');
  });
});

describe('operator', () => {
  it('shows the fallbacks while nobody is signed in, then the operator and the first role', async () => {
    mountBar();
    expect(wrapper.get('.status-operator').text()).toBe('Petugas Pustaka');
    expect(wrapper.get('.status-role').text()).toBe('librarian');
    useAuthStore().$patch({ token: 't', user: { name: 'Bu Ratna', roles: ['admin', 'librarian'] } });
    await nextTick();
    expect(wrapper.get('.status-operator').text()).toBe('Bu Ratna');
    expect(wrapper.get('.status-role').text()).toBe('admin');
    expect(wrapper.get('.status-role').classes()).toContain('uppercase');
  });
});

describe('clock', () => {
  it('shows the local time at once and again every second, and stops with the bar', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    vi.setSystemTime(new Date(2025, 2, 5, 14, 5, 9));
    mountBar();
    expect(wrapper.get('.status-clock').text()).toBe('14.05.09');

    vi.advanceTimersByTime(999);
    await nextTick();
    expect(wrapper.get('.status-clock').text()).toBe('14.05.09');
    vi.advanceTimersByTime(1);
    await nextTick();
    expect(wrapper.get('.status-clock').text()).toBe('14.05.10');

    vi.setSystemTime(new Date(2025, 2, 5, 9, 0, 0));
    vi.advanceTimersByTime(1000);
    await nextTick();
    expect(wrapper.get('.status-clock').text()).toBe('09.00.01');

    expect(vi.getTimerCount()).toBe(1);
    wrapper.unmount();
    wrapper = null;
    expect(vi.getTimerCount()).toBe(0);
  });

  it('rests while the window is minimised and shows the time at once when it is back', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    vi.setSystemTime(new Date(2025, 2, 5, 14, 5, 9));
    let visibility = 'visible';
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
    mountBar();

    visibility = 'hidden';
    document.dispatchEvent(new Event('visibilitychange'));
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(60000);
    await nextTick();
    expect(wrapper.get('.status-clock').text()).toBe('14.05.09');

    visibility = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
    await nextTick();
    expect(wrapper.get('.status-clock').text()).toBe('14.06.09');
    expect(vi.getTimerCount()).toBe(1);
    vi.restoreAllMocks();
  });
});
