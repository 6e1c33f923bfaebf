// Mounts a component the way the application does: with a fresh store facility installed.
import { createPinia, setActivePinia } from 'pinia';
import { mount } from '@vue/test-utils';

const mounted = new Set();

/** Unmounts every view mounted here and not unmounted yet. */
export function unmountAll() {
  for (const wrapper of mounted) if (!wrapper.vm.$.isUnmounted) wrapper.unmount();
  mounted.clear();
}

/** Mounts `component` into the document with a fresh Pinia; returns { wrapper, pinia }. */
export function mountWithStores(component, options = {}) {
  const pinia = createPinia();
  setActivePinia(pinia);
  const wrapper = mount(component, {
    attachTo: document.body,
    ...options,
    global: { plugins: [pinia], ...options.global },
  });
  mounted.add(wrapper);
  return { wrapper, pinia };
}
