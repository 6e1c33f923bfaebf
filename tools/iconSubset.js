// Vite plugin: the Font Awesome styles and fonts cut down to the icons the app names.
// The app imports "virtual:kawira-icons.css" instead of the package's all.css (about 74 kB
// of rules and 300 kB of fonts for some 2 000 icons). At build start every source under ui/
// is scanned for fa-* names, so an icon added to a template or a string is kept without a
// list to maintain; names put together in code (`fa-${name}`) are not seen and go into
// `extraIcons`. Only the styles in use (solid, regular, brands) get their font, as WOFF2
// alone, which the engine loads (the TTF fallbacks were never fetched), subset with
// pyftsubset (Debian: fonttools, python3-brotli) to the code points of the kept icons.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import postcss from 'postcss';

const require = createRequire(import.meta.url);
const packageDir = dirname(require.resolve('@fortawesome/fontawesome-free/package.json'));
const id = 'virtual:kawira-icons.css';

// Style families: the class names that select them and their stylesheet and font.
const families = [
  { classes: ['fas', 'fa-solid', 'fa'], css: 'solid.css', font: 'fa-solid-900' },
  { classes: ['far', 'fa-regular'], css: 'regular.css', font: 'fa-regular-400' },
  { classes: ['fab', 'fa-brands'], css: 'brands.css', font: 'fa-brands-400' },
];

/** Every fa-* class name and family class (fas, far, fab) written in the sources. */
export function scanIconNames(root, extraIcons = []) {
  const names = new Set(extraIcons);
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.(vue|js|html)$/.test(entry.name) && !entry.name.endsWith('.spec.js')) {
        const text = readFileSync(path, 'utf8');
        for (const match of text.matchAll(/(?<![\w-])(fa-[a-z0-9]+(?:-[a-z0-9]+)*|fa[srb])(?![\w-])/g)) {
          names.add(match[1]);
        }
      }
    }
  };
  walk(root);
  return names;
}

// The fa-* classes a selector asks for ("fa-spin", "fa-rotate-90"…).
const faClasses = (selector) => [...selector.matchAll(/\.(fa-[a-z0-9-]+|fa[srb]?)(?![\w-])/g)].map((m) => m[1]);

/** The stylesheet for `names`, and per kept family the code points its icons draw. */
export function buildIconStyles(names) {
  const used = families.filter((family) => family.classes.some((name) => names.has(name)));
  const codePoints = new Set();
  const keptAnimations = new Set();
  const prune = (root) => {
    root.walkRules((rule) => {
      if (rule.parent.type === 'atrule' && /keyframes$/.test(rule.parent.name)) return;
      const selectors = rule.selectors.filter((selector) => faClasses(selector).every((name) => names.has(name)));
      if (selectors.length === 0) {
        rule.remove();
        return;
      }
      rule.selectors = selectors;
      rule.walkDecls((decl) => {
        if (decl.prop === '--fa') {
          const hex = /"\\([0-9a-f]+)"/.exec(decl.value);
          if (hex) codePoints.add(parseInt(hex[1], 16));
        }
        if (decl.prop === 'animation-name') keptAnimations.add(decl.value.trim());
      });
    });
    root.walkAtRules(/keyframes$/, (atRule) => {
      if (!keptAnimations.has(atRule.params.trim())) atRule.remove();
    });
    root.walkComments((comment) => {
      if (!comment.text.startsWith('!')) comment.remove();
    });
  };
  const core = postcss.parse(readFileSync(join(packageDir, 'css/fontawesome.css'), 'utf8'));
  prune(core);
  const parts = [core];
  for (const family of used) {
    const sheet = postcss.parse(readFileSync(join(packageDir, 'css', family.css), 'utf8'));
    prune(sheet);
    sheet.walkAtRules('font-face', (face) => {
      face.walkDecls('src', (decl) => {
        decl.value = `url("./${family.font}.woff2") format("woff2")`;
      });
    });
    sheet.walkComments((comment) => comment.remove());
    parts.push(sheet);
  }
  return { css: parts.map((part) => part.toString()).join('\n'), families: used, codePoints };
}

function subsetFont(family, codePoints, outDir) {
  const unicodes = [...codePoints].map((point) => point.toString(16)).join(',');
  execFileSync('pyftsubset', [
    join(packageDir, 'webfonts', `${family.font}.woff2`),
    `--unicodes=${unicodes || '20'}`,
    '--flavor=woff2',
    '--layout-features=*',
    '--no-hinting',
    '--desubroutinize',
    `--output-file=${join(outDir, `${family.font}.woff2`)}`,
  ]);
}

// The development server and the unit tests take the package's whole stylesheet.
export function iconSubsetPlugin({ root, extraIcons = [] }) {
  let workDir;
  let cssPath = join(packageDir, 'css/all.css');
  let building = false;
  return {
    name: 'kawira-icon-subset',
    configResolved(config) {
      building = config.command === 'build';
    },
    buildStart() {
      if (!building) return;
      workDir = mkdtempSync(join(tmpdir(), 'kawira-icons-'));
      cssPath = join(workDir, 'icons.css');
      const { css, families: used, codePoints } = buildIconStyles(scanIconNames(root, extraIcons));
      for (const family of used) subsetFont(family, codePoints, workDir);
      writeFileSync(cssPath, css);
    },
    resolveId(source) {
      return source === id ? cssPath : null;
    },
    closeBundle() {
      if (workDir) rmSync(workDir, { recursive: true, force: true });
    },
  };
}
