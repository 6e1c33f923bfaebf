// Lint rules for the web app, its tests, the benchmarks and the build scripts:
// `npm run lint` (tools/check-style.sh also checks formatting).
import js from '@eslint/js';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import vue from 'eslint-plugin-vue';
import globals from 'globals';

// The parser ESLint reads single-file components with, so the import graph runs through them too.
const vueParser = vue.configs['flat/recommended'].find((config) => config.languageOptions?.parser).languageOptions
  .parser;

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
    // No module of the web app may reach itself through its imports: a cycle leaves one of its
    // modules half initialised while the other runs.
    files: ['ui/**/*.{js,vue}'],
    plugins: { 'import-x': importX },
    settings: {
      'import-x/extensions': ['.js', '.vue'],
      'import-x/parsers-next': [{ parser: vueParser, extensions: ['.vue'] }],
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.js', '.vue', '.json'] })],
    },
    rules: { 'import-x/no-cycle': 'error' },
  },
  {
    // Run by Node: tests, benchmarks, build scripts and configuration.
    files: ['tests/**', 'bench/**', 'tools/**', '*.js', '**/*.spec.js', 'ui/testing/**'],
    languageOptions: { globals: { ...globals.node } },
  },
];
