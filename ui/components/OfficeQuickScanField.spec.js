import { afterEach, describe, expect, it } from 'vitest';
import { useWorkspaceStore } from '../stores/workspace.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import OfficeQuickScanField from './OfficeQuickScanField.vue';

let wrapper;
afterEach(() => {
  wrapper?.unmount();
});

// What the field handed to the desk: no desk is mounted here, so the codes wait in the store.
const received = () => useWorkspaceStore().deskHandOvers;

function mountField() {
  ({ wrapper } = mountWithStores(OfficeQuickScanField));
  const workspace = useWorkspaceStore();
  workspace.openTab({ id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' });
  return workspace;
}

const field = () => wrapper.get('input[name="quick-scan"]');
const pressEnter = async () => {
  await field().trigger('keydown', { key: 'Enter' });
  await field().trigger('keyup', { key: 'Enter' });
};
const pressScan = () => wrapper.get('button').trigger('click');

describe('quick scan', () => {
  it('shows its placeholder, the scan button and the scanner line', () => {
    mountField();
    expect(field().attributes('placeholder')).toBe('Pindai Kartu/Buku Cepat (Enter)...');
    expect(wrapper.get('button').text()).toBe('Scan');
    expect(wrapper.text()).toContain('Auto-detect NISN, NIP, QR Buku');
    expect(wrapper.text()).toContain('Scanner Siap');
  });

  it.each([
    ['Enter', '  0012345678 ', '0012345678', pressEnter],
    ['Scan', '\tBK-00017\n', 'BK-00017', pressScan],
    ['Enter', 'Ani Budi', 'Ani Budi', pressEnter],
  ])(
    '%s with %j sends the trimmed code, empties the field and brings the desk to the front',
    async (_, typed, code, press) => {
      const workspace = mountField();
      await field().setValue(typed);
      await press();
      expect(received()).toEqual([{ code }]);
      expect(field().element.value).toBe('');
      expect(workspace.activeTabId).toBe('circulation');
    },
  );

  it.each([
    ['Enter', '', pressEnter],
    ['Enter', '   ', pressEnter],
    ['Scan', ' \t ', pressScan],
  ])('%s with blanks %j does nothing and leaves the field as it is', async (_, typed, press) => {
    const workspace = mountField();
    await field().setValue(typed);
    await press();
    expect(received()).toEqual([]);
    expect(field().element.value).toBe(typed);
    expect(workspace.activeTabId).toBe('catalog');
  });

  it('a key other than Enter sends nothing', async () => {
    mountField();
    await field().setValue('0012345678');
    await field().trigger('keyup', { key: 'a' });
    await field().trigger('keydown', { key: 'Enter' });
    expect(received()).toEqual([]);
  });
});
