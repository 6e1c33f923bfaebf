import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { networkInterfaces } from 'node:os';
import Swal from 'sweetalert2';
import { AudioFeedback } from '../audio/AudioFeedback.js';
import { useDeviceStore } from '../stores/device.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import ConnectionSetupView from './ConnectionSetupView.vue';
import OfficeStatusBar from './OfficeStatusBar.vue';

// A release build: the default service is a school's HTTPS server.
vi.mock('virtual:kawira-build-settings', async () =>
  (await import('../../build-settings.js')).buildSettings({ KAWIRA_SERVICE_URL: 'https://perpustakaan.kawira.id/api' }),
);

// The double listens on this computer's network address, not its loopback: plain HTTP to it
// crosses the network, so it is an address the set-up must warn about.
const networkAddress = Object.values(networkInterfaces())
  .flat()
  .find((entry) => entry.family === 'IPv4' && !entry.internal)?.address;

// A machine with no network address but its loopback cannot host the double there.
describe.skipIf(!networkAddress)('a service on the network', () => {
  let service;
  let wrapper;

  beforeAll(async () => {
    service = await startServiceDouble(
      {
        'POST /api/perpustakaan/desktop/verify-school': () => ({
          body: { data: { school_id: 12, school_name: 'SMP NEGERI 3 WANGKARA' } },
        }),
      },
      { host: networkAddress },
    );
  });
  afterAll(() => service.stop());

  beforeEach(() => {
    localStorage.clear();
    service.requests.length = 0;
    vi.spyOn(AudioFeedback, 'playWarning').mockImplementation(() => {});
    vi.spyOn(AudioFeedback, 'playSuccess').mockImplementation(() => {});
  });
  afterEach(() => {
    wrapper?.unmount();
    Swal.close();
    vi.restoreAllMocks();
  });

  const field = (name) => wrapper.get(`input[name=${name}]`);
  const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;

  async function submitWith(address) {
    ({ wrapper } = mountWithStores(ConnectionSetupView));
    await field('school-code').setValue('SMPN3WANGKARA');
    await field('api-token').setValue('tok-sekolah');
    await wrapper.get('button[type=button]').trigger('click');
    await field('service-address').setValue(address);
    await wrapper.get('form').trigger('submit');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Koneksi Tidak Terenkripsi'));
  }

  it('warns before an unencrypted address and sends nothing when the operator refuses', async () => {
    await submitWith(service.origin);
    const text = document.querySelector('.swal2-html-container').textContent;
    expect(text).toContain(`Alamat ${service.origin} memakai http:// tanpa enkripsi.`);
    expect(text).toContain('Kata sandi petugas, token API sekolah, dan token sesi');
    expect(AudioFeedback.playWarning).toHaveBeenCalledOnce();
    // The cancel button has the focus: Enter or Escape refuse.
    expect(document.activeElement).toBe(document.querySelector('.swal2-cancel'));
    expect(document.querySelector('.swal2-cancel').textContent).toBe('Batal');
    Swal.clickCancel();
    await vi.waitFor(() => expect(document.querySelector('.swal2-container')).toBeNull());
    expect(service.requests).toEqual([]);
    expect(localStorage.getItem('kawira_api_url')).toBeNull();
    expect(useDeviceStore().isConfigured).toBe(false);
    expect(field('service-address').element.value).toBe(service.origin);
  });

  it('verifies after the confirmation, and the status bar then says the link is unencrypted', async () => {
    await submitWith(service.origin);
    Swal.clickConfirm();
    await vi.waitFor(() => expect(useDeviceStore().isConfigured).toBe(true));
    expect(service.requests.map((r) => r.path)).toEqual(['/api/perpustakaan/desktop/verify-school']);
    expect(localStorage.getItem('kawira_unencrypted_api_url')).toBe(`${service.origin}/api`);
    // The frame that follows the set-up, on the address now in use.
    wrapper.unmount();
    ({ wrapper } = mountWithStores(OfficeStatusBar));
    const badge = wrapper.get('.status-unencrypted');
    expect(badge.text()).toBe('Tidak Terenkripsi');
    expect(badge.find('i').classes()).toContain('fa-lock-open');
  });
});
