import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { defineComponent, h } from 'vue';
import { mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { useWorkspaceStore } from '../stores/workspace.js';
import { useFrontTab } from './frontTab.js';

// A view that reports whether the commands of its kind act in it.
const Probe = defineComponent({
  props: { kind: { type: String, required: true } },
  setup(props, { expose }) {
    expose({ isTarget: useFrontTab(props.kind) });
    return () => h('div');
  },
});

let pinia;
let workspace;
let views;
beforeEach(() => {
  pinia = createPinia();
  setActivePinia(pinia);
  workspace = useWorkspaceStore();
  views = new Map();
});
afterEach(() => {
  for (const view of views.values()) view.unmount();
});

// As the root does: a tab's view is created when the tab is first brought to the front.
function open(id, component, kind) {
  workspace.openTab({ id, title: id, icon: 'fa-book', component });
  views.set(id, mount(Probe, { props: { kind }, global: { plugins: [pinia] } }));
}
const close = (id) => {
  views.get(id).unmount();
  views.delete(id);
  workspace.closeTab(id);
};
const targets = () => [...views].filter(([, view]) => view.vm.isTarget()).map(([id]) => id);

describe('the tab of a kind that commands act in', () => {
  it('is the one in front, else the one last in front; a closed one drops out', () => {
    for (const id of ['catalog', 'catalog-1', 'catalog-2']) open(id, 'BooksCatalogTab', 'catalogue');
    expect(targets()).toEqual(['catalog-2']);

    workspace.focusTab('catalog');
    expect(targets()).toEqual(['catalog']);

    workspace.focusTab('circulation');
    expect(targets()).toEqual(['catalog']);

    workspace.focusTab('catalog-1');
    workspace.focusTab('circulation');
    expect(targets()).toEqual(['catalog-1']);

    close('catalog-1');
    expect(targets()).toEqual(['catalog']);
  });

  it('keeps kinds apart', () => {
    open('catalog', 'BooksCatalogTab', 'catalogue');
    open('ddc', 'DdcClassificationTab', 'ddc');
    expect(targets()).toEqual(['catalog', 'ddc']);
  });
});
