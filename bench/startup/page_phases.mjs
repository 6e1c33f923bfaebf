// Where the page's own start-up time goes: its Performance marks (script evaluated,
// stores ready, root mounted, first screen painted) and the navigation timing before them,
// read (a) from the real window (the WebDriver build through WebKitWebDriver) and (b) from
// chromium showing the same web build from loopback, where the engine's own counters split
// the main thread's time into script, style and layout, and a CPU profile names the
// scripts that ran.
//   tools/with-display.sh node bench/startup/page_phases.mjs [runs=7]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveUi } from '../../tests/e2e/harness.js';
import { buildDir, openSession, startDriver } from '../../tests/window/webdriver.mjs';

const runs = Number(process.argv[2] ?? 7);
const phases = ['kawira:script-evaluated', 'kawira:stores-ready', 'kawira:root-mounted', 'kawira:first-screen-painted'];

// Run in the page: navigation timing and the marks, in ms from the navigation's start.
const readPhases = `
  for (let i = 0; i < 400 && performance.getEntriesByName('kawira:first-screen-painted').length === 0; i++) {
    await new Promise((r) => setTimeout(r, 25));
  }
  const nav = performance.getEntriesByType('navigation')[0] ?? {};
  const out = { responseEnd: nav.responseEnd, domInteractive: nav.domInteractive, domContentLoaded: nav.domContentLoadedEventEnd };
  for (const mark of performance.getEntriesByType('mark')) if (mark.name.startsWith('kawira:')) out[mark.name] ??= mark.startTime;
  out.resources = performance.getEntriesByType('resource').map((r) => [r.name.replace(location.origin, ''), Math.round(r.responseEnd)]);
  return out;`;

const median = (values) => {
  const sorted = values.filter((v) => typeof v === 'number').sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

function report(title, samples, extra = []) {
  console.log(`\n${title} (medians of ${samples.length} runs, ms from navigation start)`);
  const keys = ['responseEnd', 'domInteractive', ...phases, ...extra];
  let previous = 0;
  for (const key of keys) {
    const value = median(samples.map((s) => s[key]));
    const step = phases.includes(key) || key === 'domInteractive' ? `  (+${(value - previous).toFixed(1)})` : '';
    console.log(`  ${key.padEnd(34)} ${value.toFixed(1).padStart(8)}${step}`);
    if (!Number.isNaN(value) && !extra.includes(key)) previous = value;
  }
}

// (a) The real window.
const windowSamples = [];
for (let i = 0; i < runs; i++) {
  const driver = await startDriver();
  try {
    const session = await openSession(driver);
    windowSamples.push(await session.run(readPhases));
    await session.close();
  } finally {
    await driver.stop();
    rmSync(driver.dataHome, { recursive: true, force: true });
  }
}
report('real window (kawira-arsana-webdriver)', windowSamples);
console.log(
  '  resources (responseEnd):',
  windowSamples
    .at(-1)
    .resources.map(([n, t]) => `${n} ${t}`)
    .join(', '),
);

// (b) chromium, same build from loopback.
const ui = await serveUi(join(buildDir, 'ui'));
const { url } = ui;

const chromiumSamples = [];
const selfTimeByScript = new Map();
for (let i = 0; i < runs; i++) {
  const profile = mkdtempSync(join(tmpdir(), 'kawira-phases-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.KAWIRA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 820 },
    args: ['--no-sandbox', '--disable-gpu'],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  await page.goto(url);
  const sample = await page.evaluate(`(async () => { ${readPhases} })()`);
  const { profile: cpu } = await cdp.send('Profiler.stop');
  const { metrics } = await cdp.send('Performance.getMetrics');
  for (const { name, value } of metrics) {
    if (['ScriptDuration', 'RecalcStyleDuration', 'LayoutDuration', 'TaskDuration'].includes(name))
      sample[name] = value * 1000;
    if (['RecalcStyleCount', 'LayoutCount'].includes(name)) sample[name] = value;
  }
  // Self time per script file (and the engine's own buckets: program, garbage collector).
  const dt = new Map();
  cpu.samples.forEach((id, k) => dt.set(id, (dt.get(id) ?? 0) + (cpu.timeDeltas[k] ?? 0) / 1000));
  for (const node of cpu.nodes) {
    const file = node.callFrame.url
      ? node.callFrame.url.replace(url, '/').replace(/-[\w-]{8}\.js$/, '.js')
      : node.callFrame.functionName;
    if (file === '(idle)') continue;
    selfTimeByScript.set(file, (selfTimeByScript.get(file) ?? 0) + (dt.get(node.id) ?? 0) / runs);
  }
  chromiumSamples.push(sample);
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
await ui.stop();
report('chromium (same build, loopback)', chromiumSamples, [
  'ScriptDuration',
  'RecalcStyleDuration',
  'LayoutDuration',
  'TaskDuration',
  'RecalcStyleCount',
  'LayoutCount',
]);
console.log('  CPU profile, self time per script (mean ms per run):');
for (const [file, ms] of [...selfTimeByScript].sort((a, b) => b[1] - a[1]).slice(0, 10)) {
  console.log(`    ${file.padEnd(40)} ${ms.toFixed(1).padStart(7)}`);
}
