import { afterEach, expect, it, vi } from 'vitest';
import { defineComponent, h } from 'vue';
import { mount } from '@vue/test-utils';
import { frameEvents } from '../testing/frameEvents.js';
import { sendWindowEvent, useWindowEvent, windowEvents } from './events.js';

afterEach(() => vi.restoreAllMocks());

it('names every window event', () => {
  expect(Object.values(windowEvents)).toEqual(frameEvents);
});

it('a component handles events from creation until it ends; nothing is queued', () => {
  const codes = [];
  const Listener = defineComponent({
    setup() {
      useWindowEvent(windowEvents.openReturn, (event) => codes.push(event.detail.code));
      return () => h('div');
    },
  });
  sendWindowEvent(windowEvents.openReturn, { code: 'early' });
  const wrapper = mount(Listener);
  sendWindowEvent(windowEvents.openReturn, { code: 'M-001' });
  wrapper.unmount();
  sendWindowEvent(windowEvents.openReturn, { code: 'late' });
  expect(codes).toEqual(['M-001']);
});

it('an event without detail carries null detail', () => {
  const seen = vi.fn();
  window.addEventListener(windowEvents.addBook, seen);
  sendWindowEvent(windowEvents.addBook);
  window.removeEventListener(windowEvents.addBook, seen);
  expect(seen.mock.calls[0][0].detail).toBeNull();
});
