// Helpers of the member-card flows: members of the test's own class put into the service's
// database (the service takes members from the school's records, not from the workstation),
// and what a ruler reads off a rasterised card sheet.
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';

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
