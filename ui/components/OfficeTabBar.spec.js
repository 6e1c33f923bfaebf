import { afterEach, describe, expect, it, vi } from 'vitest';
import { nextTick } from 'vue';
import { useWorkspaceStore } from '../stores/workspace.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import OfficeTabBar from './OfficeTabBar.vue';

let wrapper;
let workspace;
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.useRealTimers();
});

function mountBar(extraTabs = []) {
  ({ wrapper } = mountWithStores(OfficeTabBar));
  workspace = useWorkspaceStore();
  for (const tab of extraTabs) workspace.openTab(tab);
  return nextTick();
}

const tabRecord = (id, title, icon = 'fa-book') => ({ id, title, icon, component: 'BooksCatalogTab' });
const shownTabs = () =>
  wrapper
    .findAll('.document-tab')
    .map((tab) => ({ title: tab.text(), front: tab.classes().includes('document-tab-active') }));

describe('tabs', () => {
  it('show every open tab in order with its icon, the front one marked', async () => {
    await mountBar([
      tabRecord('catalog', 'Katalog Buku'),
      { id: 'x', title: 'Tanpa Ikon', icon: '', component: 'BooksCatalogTab' },
    ]);
    workspace.tabs[2].icon = '';
    await nextTick();
    expect(shownTabs()).toEqual([
      { title: 'Meja Sirkulasi Kilat (F1)', front: false },
      { title: 'Katalog Buku', front: false },
      { title: 'Tanpa Ikon', front: true },
    ]);
    const icons = wrapper.findAll('.document-tab > i:first-child').map((i) => i.classes());
    expect(icons[0]).toEqual(expect.arrayContaining(['fas', 'fa-bolt', 'text-slate-400']));
    expect(icons[2]).toEqual(expect.arrayContaining(['fas', 'fa-file', 'text-indigo-600']));
  });

  it('the pinned desk shows the thumbtack and no close button; a click on it only focuses the desk', async () => {
    await mountBar([tabRecord('catalog', 'Katalog Buku')]);
    const desk = wrapper.get('[data-tab-id="circulation"]');
    expect(desk.find('.tab-close').exists()).toBe(false);
    expect(desk.get('.tab-pin').attributes('title')).toBe('Tab Tersemat (Utama)');
    await desk.get('.tab-pin').trigger('click');
    expect(workspace.activeTabId).toBe('circulation');
    expect(workspace.tabs).toHaveLength(2);
  });

  it('a click on a tab brings it to the front', async () => {
    await mountBar([tabRecord('catalog', 'Katalog Buku'), tabRecord('labels', 'Cetak Label & Barcode', 'fa-tags')]);
    await wrapper.get('[data-tab-id="catalog"]').trigger('click');
    expect(workspace.activeTabId).toBe('catalog');
    expect(shownTabs().map((t) => t.front)).toEqual([false, true, false]);
  });
});

describe('closing', () => {
  it('a background tab closes without coming to the front; the front tab stays', async () => {
    await mountBar([tabRecord('catalog', 'Katalog Buku'), tabRecord('labels', 'Cetak Label & Barcode', 'fa-tags')]);
    const close = wrapper.get('[data-tab-id="catalog"] .tab-close');
    expect(close.attributes('title')).toBe('Tutup Tab');
    await close.trigger('click');
    expect(workspace.tabs.map((t) => t.id)).toEqual(['circulation', 'labels']);
    expect(workspace.activeTabId).toBe('labels');
  });

  it('closing the front tab brings its left neighbour to the front', async () => {
    await mountBar([
      tabRecord('catalog', 'Katalog Buku'),
      tabRecord('labels', 'Cetak Label & Barcode', 'fa-tags'),
      tabRecord('ddc', 'DDC'),
    ]);
    await wrapper.get('[data-tab-id="catalog"]').trigger('click');
    await wrapper.get('[data-tab-id="catalog"] .tab-close').trigger('click');
    expect(workspace.activeTabId).toBe('circulation');
    expect(shownTabs().map((t) => t.title)).toEqual(['Meja Sirkulasi Kilat (F1)', 'Cetak Label & Barcode', 'DDC']);
  });
});

describe('plus button', () => {
  it('adds a catalogue tab named after the current millisecond and brings it to the front', async () => {
    await mountBar();
    const plus = wrapper.get('.tab-new');
    expect(plus.attributes('title')).toBe('Buka Tab Baru (+)');
    // Vue ignores a click stamped before its handler was attached, so the clock only moves on.
    const later = Date.now() + 60000;
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(later);
    await plus.trigger('click');
    vi.setSystemTime(later + 1);
    await plus.trigger('click');
    expect(workspace.tabs.slice(1)).toEqual([
      {
        id: `catalog-${later}`,
        title: 'Koleksi Buku Baru',
        icon: 'fa-book',
        component: 'BooksCatalogTab',
        closable: true,
        params: {},
      },
      {
        id: `catalog-${later + 1}`,
        title: 'Koleksi Buku Baru',
        icon: 'fa-book',
        component: 'BooksCatalogTab',
        closable: true,
        params: {},
      },
    ]);
    expect(workspace.activeTabId).toBe(`catalog-${later + 1}`);
  });

  it('two presses within one millisecond yield one tab, the second only bringing it to the front', async () => {
    await mountBar();
    // Vue ignores a click stamped before its handler was attached, so the clock only moves on.
    const later = Date.now() + 60000;
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(later);
    await wrapper.get('.tab-new').trigger('click');
    await wrapper.get('[data-tab-id="circulation"]').trigger('click');
    await wrapper.get('.tab-new').trigger('click');
    expect(workspace.tabs.map((t) => t.id)).toEqual(['circulation', `catalog-${later}`]);
    expect(workspace.activeTabId).toBe(`catalog-${later}`);
  });
});
