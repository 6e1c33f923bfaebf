// The DDC reference kept by the service.
import { apiClient } from './client.js';

const GENERATE_DEFAULTS = '/modules/perpustakaan/ddc/generate-defaults';

/** Asks the service to complete its standard classes; resolves to the whole answer body. */
export async function generateDdcDefaults() {
  return (await apiClient.post(GENERATE_DEFAULTS)).data;
}
