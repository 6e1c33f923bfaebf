// Lint rules for the web app, its tests, the benchmarks and the build scripts:
// `npm run lint` (tools/check-style.sh also checks formatting).
import js from '@eslint/js';
import vue from 'eslint-plugin-vue';
import globals from 'globals';

export default [
  { ignores: ['build/', 'build-*/', 'node_modules/', 'service/', 'src/'] },
  js.configs.recommended,
  ...vue.configs['flat/recommended'],
  {
    files: ['**/*.{js,mjs,vue}'],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module', globals: { ...globals.browser } },
    rules: {
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', caughtErrors: 'none', ignoreRestSiblings: true }],
    },
  },
  {
    // Formatting is Prettier's.
    files: ['**/*.vue'],
    rules: {
      'vue/max-attributes-per-line': 'off',
      'vue/singleline-html-element-content-newline': 'off',
      'vue/multiline-html-element-content-newline': 'off',
      'vue/html-self-closing': 'off',
      'vue/html-indent': 'off',
      'vue/html-closing-bracket-newline': 'off',
    },
  },
  {
    // Run by Node: tests, benchmarks, build scripts and configuration.
    files: ['tests/**', 'bench/**', 'tools/**', '*.js', '**/*.spec.js', 'ui/testing/**'],
    languageOptions: { globals: { ...globals.node } },
  },
];
