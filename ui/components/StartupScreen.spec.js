import { afterEach, expect, it } from 'vitest';
import { mount } from '@vue/test-utils';
import { serviceDomain } from 'virtual:kawira-build-settings';
import StartupScreen from './StartupScreen.vue';

let wrapper;
afterEach(() => wrapper?.unmount());

it('names the product and the service it is reaching', () => {
  wrapper = mount(StartupScreen);
  expect(wrapper.get('h1').text()).toBe('Kawira Arsana Desktop');
  expect(wrapper.text()).toContain(`Menghubungkan ke API Cloud ${serviceDomain}`);
  expect(wrapper.get('img').attributes('src')).toBe('/logo.jpg');
  expect(wrapper.find('.fa-circle-notch.fa-spin').exists()).toBe(true);
});

it('shows an amber open book when the logo cannot be loaded', async () => {
  wrapper = mount(StartupScreen);
  await wrapper.get('img').trigger('error');
  expect(wrapper.find('img').exists()).toBe(false);
  expect(wrapper.get('i.fa-book-open').classes()).toContain('text-amber-400');
});
