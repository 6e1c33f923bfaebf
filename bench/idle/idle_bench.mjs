// What the program costs while nobody touches it: signed in, the desk open, then SECONDS
// untouched in the real window (the WebDriver build under WebKitWebDriver). Reads the CPU time
// of the program's own process, of its web process (WebKitWebProcess) and of its network
// process from /proc over that span and prints each as a share of one core, with the display
// server's (Xvfb) beside them, since every frame the page paints is copied there too.
// Prints the figures; asserts nothing about them.
// Usage: tools/with-display.sh node bench/idle/idle_bench.mjs [SECONDS=20] [LABEL=PROGRAM ...]
//   Each LABEL=PROGRAM names a WebDriver build of the program to measure (default: this build's),
//   so an older build can be measured in the same run; KAWIRA_SERVICE_BIN as for tests/e2e.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, readlinkSync, realpathSync } from 'node:fs';
import { loadavg } from 'node:os';
import { startLocalService } from '../../tests/e2e/harness.js';
import { signInAtService, signedInStorage } from '../../tests/e2e/deskSession.js';
import { openSession, programPath, sleep, startDriver } from '../../tests/window/webdriver.mjs';

const numeric = process.argv.slice(2).filter((a) => /^\d+$/.test(a));
const seconds = Number(numeric[0] ?? 20);
const named = process.argv
  .slice(2)
  .filter((a) => a.includes('='))
  .map((a) => a.split(/=(.*)/s).slice(0, 2));
const subjects = named.length ? named : [['this build', programPath]];
// Start-up work (the first figures, fonts, the first ping) is over by then; only idling is left.
const SETTLE_MS = 3000;
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

function processes() {
  const list = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const after = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      list.push({
        pid: Number(entry),
        comm: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
        ppid: Number(after[1]),
        ticks: Number(after[11]) + Number(after[12]), // utime + stime
      });
    } catch {
      // the process ended meanwhile
    }
  }
  return list;
}

const exeOf = (pid) => {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return '';
  }
};

const cmdlineOf = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch {
    return [];
  }
};

/** The pids to watch: the program, its web and network processes, this display's server. */
function watched(program) {
  const all = processes();
  const hosts = all.filter((p) => exeOf(p.pid) === program);
  if (hosts.length !== 1) throw new Error(`expected one running ${program}, found ${hosts.length}`);
  const [host] = hosts;
  const childOf = (comm) => all.filter((p) => p.ppid === host.pid && p.comm.startsWith(comm)).map((p) => p.pid);
  const display = all.filter((p) => p.comm === 'Xvfb' && cmdlineOf(p.pid).includes(process.env.DISPLAY));
  return {
    program: [host.pid],
    web: childOf('WebKitWebProces'),
    network: childOf('WebKitNetworkP'),
    display: display.map((p) => p.pid),
  };
}

function ticksOf(groups) {
  const now = new Map(processes().map((p) => [p.pid, p.ticks]));
  return Object.fromEntries(
    Object.entries(groups).map(([name, pids]) => [name, pids.reduce((sum, pid) => sum + (now.get(pid) ?? 0), 0)]),
  );
}

async function measure(label, program, service, signedIn) {
  const driver = await startDriver({ env: { KAWIRA_WINDOW_PROGRAM: program } });
  let session;
  try {
    session = await openSession(driver);
    await session.run(
      'localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);',
      [signedInStorage(service.apiUrl, signedIn)],
    );
    await session.navigate('kawira://localhost/');
    await session.waitFor('.circulation-desk input[name=memberCode]');
    await sleep(SETTLE_MS);
    const groups = watched(realpathSync(program));
    const loadBefore = loadavg()[0];
    const before = ticksOf(groups);
    const started = process.hrtime.bigint();
    await sleep(seconds * 1000);
    const after = ticksOf(groups);
    const wall = Number(process.hrtime.bigint() - started) / 1e9;
    const share = (name) => ((after[name] - before[name]) / ticksPerSecond / wall) * 100;
    const percent = (v) => `${v.toFixed(1).padStart(5)} %`;
    console.log(
      `${label.padEnd(22)} program ${percent(share('program'))}  web ${percent(share('web'))}  together ${percent(
        share('program') + share('web'),
      )}  | network ${percent(share('network'))}  Xvfb ${percent(share('display'))}  | load ${loadBefore.toFixed(
        2,
      )} -> ${loadavg()[0].toFixed(2)}`,
    );
  } finally {
    await session?.close();
    await driver.stop();
  }
}

const service = await startLocalService();
try {
  const signedIn = await signInAtService(service.apiUrl);
  console.log(`idle in the real window, signed in with the desk open, ${seconds} s untouched (% of one core)`);
  for (const [label, program] of subjects) await measure(label, program, service, signedIn);
} finally {
  await service.stop();
}
