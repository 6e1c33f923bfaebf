import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import vue from '@vitejs/plugin-vue';
import tailwindcss from 'tailwindcss';
import autoprefixer from 'autoprefixer';
import { buildSettings } from './build-settings.js';
import { iconSubsetPlugin } from './tools/iconSubset.js';

const repoRoot = fileURLToPath(new URL('.', import.meta.url));

// Build-time settings reach the app as the virtual module "virtual:kawira-build-settings",
// so no address or credential is written into the source.
function buildSettingsPlugin() {
  const id = 'virtual:kawira-build-settings';
  const resolvedId = '\0' + id;
  return {
    name: 'kawira-build-settings',
    resolveId(source) {
      return source === id ? resolvedId : null;
    },
    load(loadId) {
      if (loadId !== resolvedId) return null;
      return Object.entries(buildSettings())
        .map(([name, value]) => `export const ${name} = ${JSON.stringify(value)};`)
        .join('\n');
    },
  };
}

export default defineConfig({
  root: 'ui',
  cacheDir: '../node_modules/.vite',
  base: '/',
  plugins: [vue(), buildSettingsPlugin(), iconSubsetPlugin({ root: `${repoRoot}ui` })],
  css: {
    postcss: {
      plugins: [tailwindcss({ config: `${repoRoot}tailwind.config.js` }), autoprefixer()],
    },
  },
  build: {
    outDir: `${repoRoot}build/ui`,
    emptyOutDir: true,
    assetsInlineLimit: 0,
    sourcemap: false,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: 'happy-dom',
    // Specs mount whole views against loopback doubles; a busy machine must not turn a slow
    // first import into a failure.
    testTimeout: 15000,
    setupFiles: [`${repoRoot}ui/testing/pageTimers.js`, `${repoRoot}ui/testing/waitForStates.js`],
    // Date rules run in the library's own zone (WIB) and again in UTC.
    projects: [
      { extends: true, test: { name: 'wib', include: ['**/*.spec.js'], env: { TZ: 'Asia/Jakarta' } } },
      { extends: true, test: { name: 'utc', include: ['lib/format.spec.js'], env: { TZ: 'UTC' } } },
    ],
  },
});
