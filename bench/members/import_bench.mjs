// Speed of `kawira-service import-members` on the database of a service that is serving:
//   first list     - a new school's 10,000 pupils from the national student list (.xlsx);
//   next year      - the same school's next list over them (500 gone, 2,000 in another class,
//                    500 new, --mark-missing-left);
//   csv            - 10,000 pupils from a CSV file into another new school;
//   desk scan      - the demo school's member scans at the desk while the imports run;
//   desk loan      - a loan and its return at that desk, one after the other, meanwhile (a write
//                    waits while an import holds the write lock).
// Each import is timed from the start of the command to its exit. Prints the figures; asserts
// nothing about them.
// Usage: node bench/members/import_bench.mjs [rounds]   (KAWIRA_SERVICE_BIN as for tests/e2e)
import { spawn, spawnSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { freePupils, serviceApi, signInAtService } from '../../tests/e2e/deskSession.js';
import { serviceBin, startLocalService } from '../../tests/e2e/harness.js';
import { printSummary } from '../lib/figures.mjs';

const rounds = Number(process.argv[2] ?? 3);
const pupils = 10000;
const memberList = resolve(dirname(fileURLToPath(import.meta.url)), '../../tests/support/member_list.py');

function run(program, args) {
  const result = spawnSync(program, args, { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`${program} ${args.join(' ')}: ${result.stderr}`);
  return result.stdout.trim();
}

// The command's wall time in ms, and its summary line.
function timedImport(database, school, file, options = []) {
  return new Promise((done, failed) => {
    const started = performance.now();
    const child = spawn(serviceBin, ['import-members', '--db', database, '--school', school, file, ...options]);
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.stderr.on('data', (chunk) => (err += chunk));
    child.on('exit', (code) => {
      if (code !== 0) failed(new Error(`import-members ${file}: ${err}`));
      else done({ ms: performance.now() - started, summary: out.trim() });
    });
  });
}

const dir = await mkdtemp(join(tmpdir(), 'kawira-bench-import-'));
const database = join(dir, 'library.db');
const service = await startLocalService({ database });
try {
  const firstList = join(dir, 'peserta-didik.xlsx');
  const nextList = join(dir, 'peserta-didik-berikutnya.xlsx');
  const csvList = join(dir, 'peserta-didik.csv');
  run(memberList, ['pupils', firstList, '--count', String(pupils)]);
  run(memberList, [
    'pupils',
    nextList,
    '--count',
    String(pupils),
    '--gone',
    '500',
    '--changed',
    '2000',
    '--new',
    '500',
  ]);
  const xlsxToCsv = `from openpyxl import load_workbook
import csv, sys
rows = load_workbook(sys.argv[1], read_only=True).active.iter_rows(min_row=5, values_only=True)
csv.writer(open(sys.argv[2], "w", newline="")).writerows(["" if v is None else v for v in r] for r in rows)`;
  run('/usr/bin/python3', ['-c', xlsxToCsv, firstList, csvList]);

  // The desk keeps scanning the demo school's pupils while the imports run.
  const session = await signInAtService(service.apiUrl);
  const api = serviceApi(service.apiUrl, session);
  const nisns = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data
    .map((member) => member.nisn)
    .filter(Boolean);
  const pupil = (await freePupils(api))[0];
  const book = (await api('GET', '/modules/perpustakaan/books?per_page=100')).body.data.find(
    (title) => title.available_copies > 0,
  );
  const scans = [];
  const loans = [];
  let scanning = true;
  const counter = (async () => {
    while (scanning) {
      const started = performance.now();
      const lent = await api('POST', '/modules/perpustakaan/loans', { borrower_id: pupil.id, book_id: book.id });
      if (lent.status !== 201) throw new Error(`loan: ${lent.status} ${JSON.stringify(lent.body)}`);
      const back = await api('POST', `/modules/perpustakaan/loans/${lent.body.data.id}/return`, {});
      if (back.status !== 200) throw new Error(`return: ${back.status}`);
      loans.push(performance.now() - started);
    }
  })();
  const desk = (async () => {
    for (let i = 0; scanning; i += 1) {
      const started = performance.now();
      const answer = await api('POST', '/modules/perpustakaan/qr/scan-member', { qr_content: nisns[i % nisns.length] });
      if (answer.status !== 200) throw new Error(`scan: ${answer.status}`);
      scans.push(performance.now() - started);
    }
  })();

  const timings = { first: [], next: [], csv: [] };
  for (let round = 1; round <= rounds; round += 1) {
    const school = `BENCH${round}`;
    const other = `BENCHCSV${round}`;
    run(serviceBin, ['admin', '--db', database, 'add-school', '--code', school, '--name', `Sekolah Uji ${round}`]);
    run(serviceBin, ['admin', '--db', database, 'add-school', '--code', other, '--name', `Sekolah CSV ${round}`]);
    const first = await timedImport(database, school, firstList);
    const next = await timedImport(database, school, nextList, ['--mark-missing-left']);
    const csv = await timedImport(database, other, csvList);
    timings.first.push(first.ms);
    timings.next.push(next.ms);
    timings.csv.push(csv.ms);
    if (round === 1) console.log([first.summary, next.summary, csv.summary].join('\n'));
  }
  scanning = false;
  await Promise.all([desk, counter]);

  console.log(
    `load average before the summary: ${(await import('node:os'))
      .loadavg()
      .map((v) => v.toFixed(2))
      .join(' ')}`,
  );
  printSummary(`first list (${pupils} pupils, xlsx)`, timings.first);
  printSummary(`next year (${pupils} pupils, xlsx)`, timings.next);
  printSummary(`csv (${pupils} pupils)`, timings.csv);
  printSummary('desk scan during the imports', scans);
  printSummary('desk loan + return during the imports', loans);
} finally {
  await service.stop();
  await rm(dir, { recursive: true, force: true });
}
