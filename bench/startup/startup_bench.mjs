// Start-up benchmark, side by side in one run on a virtual display:
//   (a) our program, (b) the engine's floor (a minimal WebKitGTK program with
//   a trivial page from a custom scheme), (c) Debian's chromium in app mode
//   showing our web build from loopback.
// For each: wall time from process start to the first paint (two animation
// frames after load), CPU time of the whole process tree until then, and
// memory of the tree 3 s after paint counted once per physical page.
//   tools/with-display.sh node bench/startup/startup_bench.mjs [runs=15]
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { contentTypes } from '../../tests/e2e/harness.js';

const build = resolve(process.env.KAWIRA_BUILD_DIR ?? 'build');
const runs = Number(process.argv[2] ?? 15);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function treeOf(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const tree = [];
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    tree.push(pid);
    stack.push(...(children.get(pid) ?? []));
  }
  return tree;
}

function cpuSeconds(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {
      // ended
    }
  }
  return ticks / ticksPerSecond;
}

async function measure(start) {
  const begin = process.hrtime.bigint();
  const { child, painted, cleanup } = await start();
  await painted;
  const wall = Number(process.hrtime.bigint() - begin) / 1e9;
  const cpu = cpuSeconds(treeOf(child.pid));
  await sleep(3000);
  const memory = Number(
    execFileSync(join(build, 'bench/unique_memory'), treeOf(child.pid).map(String), { encoding: 'utf8' }),
  );
  for (const pid of treeOf(child.pid).reverse()) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
  await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
  cleanup?.();
  return { wall, cpu, memory };
}

// The program picks the shared-memory renderer when the machine has no GPU
// render node; the floor gets the same, so both are measured on one renderer.
const noRenderNode = !existsSync('/dev/dri') || !readdirSync('/dev/dri').some((n) => n.startsWith('renderD'));
const rendererEnv = noRenderNode ? { WEBKIT_DISABLE_DMABUF_RENDERER: '1' } : {};

function probed(program, extraEnv = {}) {
  return async () => {
    const home = mkdtempSync(join(tmpdir(), 'kawira-bench-'));
    const child = spawn(program, [], {
      env: {
        ...process.env,
        ...extraEnv,
        LD_PRELOAD: join(build, 'bench/libpaint_probe.so'),
        KAWIRA_PAINT_FD: '3',
        XDG_DATA_HOME: home,
        XDG_CACHE_HOME: join(home, 'cache'),
      },
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    const painted = new Promise((r) => child.stdio[3].once('data', r));
    return { child, painted, cleanup: () => rmSync(home, { recursive: true, force: true }) };
  };
}

// Our web build from loopback; the entry document gains one probe line that
// reports the paint back to this server.
async function serveBuild() {
  const waiting = [];
  const probe =
    '<script>addEventListener("load",()=>requestAnimationFrame(()=>requestAnimationFrame(()=>fetch("/__painted"))))</script>';
  const server = createServer((req, res) => {
    if (req.url === '/__painted') {
      res.end();
      waiting.shift()?.();
      return;
    }
    const path = join(build, 'ui', req.url.split('?')[0]);
    let body;
    try {
      body = readFileSync(path);
    } catch {
      body = readFileSync(join(build, 'ui/index.html'));
    }
    const isHtml = extname(path) === '.html' || !contentTypes[extname(path)];
    if (isHtml) body = body.toString().replace('</head>', `${probe}</head>`);
    res.writeHead(200, { 'Content-Type': isHtml ? 'text/html' : contentTypes[extname(path)] });
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    nextPaint: () => new Promise((r) => waiting.push(r)),
    close: () => server.close(),
  };
}

function chromiumApp(site) {
  return async () => {
    const profile = mkdtempSync(join(tmpdir(), 'kawira-bench-chromium-'));
    const painted = site.nextPaint();
    const child = spawn(
      '/usr/bin/chromium',
      [
        `--app=${site.url}`,
        `--user-data-dir=${profile}`,
        '--window-size=1280,820',
        '--no-sandbox',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--disable-quic',
      ],
      { stdio: 'ignore' },
    );
    return { child, painted, cleanup: () => rmSync(profile, { recursive: true, force: true }) };
  };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const site = await serveBuild();
const subjects = [
  ['kawira-arsana', probed(join(build, 'kawira-arsana'))],
  ['floor (WebKitGTK)', probed(join(build, 'bench/floor_program'), rendererEnv)],
  ['chromium --app', chromiumApp(site)],
];
const results = new Map(subjects.map(([name]) => [name, []]));
for (let i = 0; i < runs; i++) {
  for (const [name, start] of subjects) results.get(name).push(await measure(start)); // interleaved: same conditions
}
site.close();

const floor = results.get('floor (WebKitGTK)');
const floorOf = (key) => median(floor.map((r) => r[key]));
console.log(
  `start-up to first paint, medians of ${runs} runs${noRenderNode ? ' (no GPU render node: shared-memory renderer)' : ''}`,
);
console.log(
  'subject'.padEnd(20),
  'wall s'.padStart(8),
  'CPU s'.padStart(8),
  'unique MiB'.padStart(11),
  '  ×floor (wall / CPU / memory)',
);
for (const [name, list] of results) {
  const m = {
    wall: median(list.map((r) => r.wall)),
    cpu: median(list.map((r) => r.cpu)),
    memory: median(list.map((r) => r.memory)),
  };
  console.log(
    name.padEnd(20),
    m.wall.toFixed(2).padStart(8),
    m.cpu.toFixed(2).padStart(8),
    (m.memory / 2 ** 20).toFixed(0).padStart(11),
    `  ${(m.wall / floorOf('wall')).toFixed(2)} / ${(m.cpu / floorOf('cpu')).toFixed(2)} / ${(m.memory / floorOf('memory')).toFixed(2)}`,
  );
}
