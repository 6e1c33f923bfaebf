import { fileURLToPath } from 'node:url';

const ui = fileURLToPath(new URL('./ui/', import.meta.url));

/** @type {import('tailwindcss').Config} */
export default {
  content: [`${ui}index.html`, `${ui}**/*.{vue,js}`],
  theme: {
    // Shadows without blur. The web view paints a blurred shadow on the CPU through a blur
    // filter over the whole shadowed box, and again on every frame whose damage touches it:
    // with the cards' soft shadows a one-row change at the desk took ~50 ms to paint (as much
    // as repainting the whole window), with these offset lines ~5 ms.
    boxShadow: {
      sm: '0 1px 0 0 rgb(0 0 0 / 0.05)',
      DEFAULT: '0 1px 0 0 rgb(0 0 0 / 0.1)',
      md: '0 2px 0 0 rgb(0 0 0 / 0.08)',
      lg: '0 3px 0 0 rgb(0 0 0 / 0.08)',
      xl: '0 4px 0 0 rgb(0 0 0 / 0.08)',
      '2xl': '0 0 0 1px rgb(0 0 0 / 0.1), 0 6px 0 0 rgb(0 0 0 / 0.15)',
      inner: 'inset 0 1px 0 0 rgb(0 0 0 / 0.05)',
      none: 'none',
    },
    extend: {
      colors: {
        'office-header': '#103f91',
      },
    },
  },
  plugins: [],
};
