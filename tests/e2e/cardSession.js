// Helpers of the member-card flows: members of the test's own class put into the service's
// database (the service takes members from the school's records, not from the workstation),
// and what a ruler reads off a rasterised card sheet.
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { decodeCells, rasterise } from './labelSession.js';

// The card sheet as it is laid out: ID-1 cards, two columns with a 4 mm gutter, five rows with
// 3 mm, the block centred on A4.
export const CARD_MM = Object.freeze({ width: 85.6, height: 54 });
const GRID = Object.freeze({ left: 17.4, top: 7.5, width: 175.2, height: 282 });
// An office printer's resolution at the least.
const DPI = 300;

const quoted = (value) => `'${String(value).replaceAll("'", "''")}'`;
const memberColumns = [
  'member_type',
  'name',
  'nisn',
  'nis',
  'class_name',
  'nip',
  'nik',
  'job_title',
  'member_code',
  'photo_url',
];

/** Adds `members` ({ member_type, name, … } by column) to school `schoolId` in the service's database. */
export function addMembers(service, schoolId, members) {
  const rows = members.map(
    (member) => `(${Number(schoolId)}, ${memberColumns.map((column) => quoted(member[column] ?? '')).join(', ')})`,
  );
  execFileSync('sqlite3', [
    '-cmd',
    '.timeout 5000',
    service.dbPath,
    `INSERT INTO members (school_id, ${memberColumns.join(', ')}) VALUES ${rows.join(', ')};`,
  ]);
}

/** A PBM file (P4, as pdftoppm -mono writes it): { width, height, dark(x, y) }. */
export async function readBitmap(file) {
  const bytes = await readFile(file);
  const header = bytes
    .subarray(0, 64)
    .toString('latin1')
    .match(/^P4\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s/);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const start = header[0].length;
  const stride = Math.ceil(width / 8);
  return {
    width,
    height,
    dark: (x, y) => (bytes[start + y * stride + (x >> 3)] & (0x80 >> (x & 7))) !== 0,
  };
}

/**
 * The centres, in mm, of the dark runs along one line of `bitmap` at `dpi`: the row at `yMm`
 * (`{ yMm }`) or the column at `xMm` (`{ xMm }`).
 */
export function darkRunCentres(bitmap, dpi, { xMm, yMm }) {
  const px = (mm) => Math.round((mm * dpi) / 25.4);
  const alongRow = yMm !== undefined;
  const length = alongRow ? bitmap.width : bitmap.height;
  const fixed = px(alongRow ? yMm : xMm);
  const centres = [];
  let runStart = -1;
  for (let i = 0; i <= length; i += 1) {
    const dark = i < length && (alongRow ? bitmap.dark(i, fixed) : bitmap.dark(fixed, i));
    if (dark && runStart < 0) runStart = i;
    if (!dark && runStart >= 0) {
      centres.push((((runStart + i - 1) / 2) * 25.4) / dpi);
      runStart = -1;
    }
  }
  return centres;
}

/**
 * What a ruler and a scanner read off page 1 of a card sheet's PDF (rasterised at 300 dpi under
 * `prefix`): the distances between the cutting marks across (`widths`, one per column) and down
 * (`heights`, one per row), and each card's symbols, row by row, as sorted "TYPE:text" lines.
 */
export async function readCardSheet(pdf, prefix) {
  const raster = await rasterise(pdf, 1, DPI, prefix);
  const bitmap = await readBitmap(raster);
  // The marks above the grid continue the cards' left and right edges, those left of it their
  // top and bottom edges.
  const across = darkRunCentres(bitmap, DPI, { yMm: GRID.top - 3.5 });
  const down = darkRunCentres(bitmap, DPI, { xMm: GRID.left - 4 });
  const spans = (edges) => edges.flatMap((edge, i) => (i % 2 === 1 ? [edge - edges[i - 1]] : []));
  const cells = await decodeCells(raster, {
    dpi: DPI,
    topMm: GRID.top,
    leftMm: GRID.left,
    cellMm: [GRID.width / 2, GRID.height / 5],
    columns: 2,
    rows: 5,
  });
  return {
    widths: spans(across),
    heights: spans(down),
    symbols: cells.map((symbols) => symbols.map(({ type, text }) => `${type}:${text}`).sort()),
  };
}

/** Whether `value` mm lies within half a millimetre of `expected`. */
export const withinHalfMm = (value, expected) => Math.abs(value - expected) <= 0.5;
