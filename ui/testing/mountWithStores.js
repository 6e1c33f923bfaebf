// Mounts a component the way the application does: with a fresh store facility installed.
import { createPinia, setActivePinia } from 'pinia';
import { mount } from '@vue/test-utils';

/** Mounts `component` into the document with a fresh Pinia; returns { wrapper, pinia }. */
export function mountWithStores(component, options = {}) {
  const pinia = createPinia();
  setActivePinia(pinia);
  const wrapper = mount(component, {
    attachTo: document.body,
    ...options,
    global: { plugins: [pinia], ...options.global },
  });
  return { wrapper, pinia };
}
