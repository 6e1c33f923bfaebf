import { beforeEach, describe, expect, it, vi } from 'vitest';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { muteTones } from '../../testing/muteTones.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';
import BookImportPanel from './BookImportPanel.vue';
import { sha256Hex } from './fileKey.js';

const IMPORT = 'POST /api/modules/perpustakaan/books/import';

// A CSV of `count` sound titles, then one without a title.
function csvFile(count) {
  const lines = ['Judul,Eksemplar'];
  for (let i = 1; i <= count; i += 1) lines.push(`Buku ${i},2`);
  lines.push(',1');
  return new File([lines.join('\n')], 'katalog.csv', { type: 'text/csv' });
}

// The service's answer to a batch: each row a new title, or already imported when `known`.
const batchAnswer = (body, known = false) => ({
  body: {
    data: {
      titles_added: known ? 0 : body.rows.length,
      copies_added: known ? 0 : body.rows.length * 2,
      titles_with_new_copies: 0,
      already_imported: known ? body.rows.length : 0,
      refused: 0,
      rows: body.rows.map((row) => ({ row: row.row, outcome: known ? 'already_imported' : 'title_added' })),
    },
  },
});

let answer;
const service = useScriptedService(() => startServiceDouble({ [IMPORT]: (req, body) => answer(body) }));
let tones;

beforeEach(() => {
  answer = (body) => batchAnswer(body);
  tones = muteTones(['playSuccess', 'playError', 'playWarning']);
});
cleanUpViewsAfterEach();

async function openWith(file) {
  const { wrapper } = mountWithStores(BookImportPanel, { props: { file } });
  await vi.waitFor(() => expect(wrapper.find('.start-import').exists()).toBe(true));
  return wrapper;
}

const sent = () => service.requests.map((request) => request.body);
const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;

describe('the import panel', () => {
  it('checks the sound rows without writing, then sends them in batches of 50 under the file key', async () => {
    const file = csvFile(120);
    const wrapper = await openWith(file);
    const key = sha256Hex(new Uint8Array(await file.arrayBuffer()));
    expect(wrapper.get('.total-sound').text()).toBe('120');
    expect(wrapper.get('.total-faulty').text()).toBe('1');
    expect(wrapper.get('.import-row-faulty .import-fault').text()).toBe('Judul buku kosong');
    expect(sent().map((body) => [body.file_key, body.check_only, body.rows.length])).toEqual([
      [key, true, 50],
      [key, true, 50],
      [key, true, 20],
    ]);

    service.requests.length = 0;
    await wrapper.get('.start-import').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Impor Selesai'));
    expect(sent().map((body) => [body.check_only, body.import_again, body.rows[0].row, body.rows.length])).toEqual([
      [false, false, 2, 50],
      [false, false, 52, 50],
      [false, false, 102, 20],
    ]);
    expect(sent()[0].rows[0]).toMatchObject({ title: 'Buku 1', total_copies: 2 });
    expect(document.querySelector('.titles-added').textContent).toBe('120');
    expect(document.querySelector('.import-refused').textContent).toContain('Baris 122: Judul buku kosong');
    expect(tones.playWarning).toHaveBeenCalledTimes(1);
    expect(wrapper.emitted('imported')).toHaveLength(1);
    // The panel stays behind the result until the operator has read it.
    expect(wrapper.emitted('close')).toBeUndefined();
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() => expect(wrapper.emitted('close')).toHaveLength(1));
  });

  it('offers to import again the rows the service already holds from this file, and asks for it', async () => {
    answer = (body) => batchAnswer(body, true);
    const wrapper = await openWith(csvFile(3));
    expect(wrapper.get('.total-already').text()).toBe('3');
    expect(wrapper.findAll('.import-note').map((note) => note.text())).toEqual([
      'Sudah diimpor dari berkas ini',
      'Sudah diimpor dari berkas ini',
      'Sudah diimpor dari berkas ini',
      'Judul buku kosong',
    ]);
    await wrapper.get('input[name=importAgain]').setValue(true);
    service.requests.length = 0;
    await wrapper.get('.start-import').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Tidak Ada Buku Baru'));
    expect(sent().map((body) => body.import_again)).toEqual([true]);
  });

  it('stops at a refused batch and says that what was sent stays, to be continued with the same file', async () => {
    const wrapper = await openWith(csvFile(120));
    let batches = 0;
    answer = (body) => {
      batches += 1;
      return batches === 2 ? { status: 503, body: { message: 'Layanan sedang sibuk.' } } : batchAnswer(body);
    };
    await wrapper.get('.start-import').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Impor Terhenti'));
    expect(document.querySelector('.swal2-html-container').textContent).toBe(
      'Layanan sedang sibuk. Baris yang sudah terkirim tetap tersimpan; pilih berkas yang sama lagi untuk melanjutkan, baris yang sudah diimpor akan dilewati.',
    );
    expect(batches).toBe(2);
    expect(tones.playError).toHaveBeenCalledTimes(1);
    expect(wrapper.emitted('imported')).toHaveLength(1);
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() => expect(wrapper.emitted('close')).toHaveLength(1));
  });

  it('says when the catalogue could not be checked and still imports', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    answer = (body) => (body.check_only ? { status: 503, body: { message: 'Sibuk.' } } : batchAnswer(body));
    const wrapper = await openWith(csvFile(2));
    expect(wrapper.get('.check-failed').text()).toBe(
      'Katalog tidak dapat diperiksa: ISBN yang sudah ada dan baris yang sudah diimpor belum ditandai.',
    );
    await wrapper.get('.start-import').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Impor Selesai'));
    expect(document.querySelector('.titles-added').textContent).toBe('2');
  });

  it('refuses a file it cannot import with the reason and closes', async () => {
    const file = new File(['Nama,NISN\nSiti,0012345678\n'], 'anggota.csv', { type: 'text/csv' });
    const { wrapper } = mountWithStores(BookImportPanel, { props: { file } });
    await vi.waitFor(() => expect(dialogTitle()).toBe('Berkas Tidak Dapat Diimpor'));
    expect(wrapper.emitted('close')).toHaveLength(1);
    expect(service.requests).toEqual([]);
    expect(tones.playError).toHaveBeenCalledTimes(1);
  });
});
