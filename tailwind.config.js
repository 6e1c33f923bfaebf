import { fileURLToPath } from 'node:url';

const ui = fileURLToPath(new URL('./ui/', import.meta.url));

/** @type {import('tailwindcss').Config} */
export default {
  content: [`${ui}index.html`, `${ui}**/*.{vue,js}`],
  theme: {
    extend: {
      colors: {
        'office-header': '#103f91',
      },
    },
  },
  plugins: [],
};
