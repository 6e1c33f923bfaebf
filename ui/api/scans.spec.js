import { beforeEach, describe, expect, it } from 'vitest';
import { startDeskServiceDouble } from '../testing/deskServiceDouble.js';
import { useScriptedService } from '../testing/scriptedService.js';
import { lookupBook, lookupMember, lookupReturnedBook } from './scans.js';

let answers;
const service = useScriptedService(() => startDeskServiceDouble(() => answers));

beforeEach(() => {
  answers = {};
});

describe('the bodies of a scanned code', () => {
  it('a member code goes out under every identifier name, with the school', async () => {
    localStorage.setItem('kawira_school_id', '12');
    answers.scanMember = () => ({ body: { data: { member: { id: 1, name: 'Ani' } } } });
    expect((await lookupMember('0081234228')).member).toMatchObject({ id: 1, name: 'Ani' });
    const code = '0081234228';
    expect(service.requests[0].body).toEqual({
      qr_content: code,
      qr_code: code,
      member_identifier: code,
      identifier: code,
      code,
      nis: code,
      nisn: code,
      nip: code,
      school_id: '12',
    });
  });

  it('a book code goes out under every book identifier name; without a stored school the field is left out', async () => {
    answers.scanBook = () => ({ body: { data: { book: { id: 2, title: 'Dua' } } } });
    expect((await lookupBook('BK-00400')).book).toMatchObject({ id: 2, title: 'Dua' });
    expect(service.requests[0].body).toEqual({
      qr_content: 'BK-00400',
      barcode: 'BK-00400',
      book_identifier: 'BK-00400',
      code: 'BK-00400',
    });
  });

  it('the quick return sends the code as scanned and as a book identifier only, even with a stored school', async () => {
    localStorage.setItem('kawira_school_id', '12');
    answers.scanBook = () => ({ body: { data: { book: { id: 2 }, copy_barcode: 'INV-2' } } });
    await lookupReturnedBook('INV-2');
    expect(service.requests[0].body).toEqual({ qr_content: 'INV-2', book_identifier: 'INV-2' });
  });

  it('an answer that names no member resolves to null', async () => {
    answers.scanMember = () => ({ body: { data: {} } });
    expect(await lookupMember('0081234228')).toBeNull();
  });
});
