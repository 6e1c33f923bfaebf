// After each test of a view spec: the views mounted through mountWithStores unmounted, the open
// dialog closed, the timers real again and every spy restored, so no test sees another's leftovers.
import Swal from 'sweetalert2';
import { afterEach, vi } from 'vitest';
import { unmountAll } from './mountWithStores.js';

export function cleanUpViewsAfterEach() {
  afterEach(() => {
    unmountAll();
    Swal.close();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
}
