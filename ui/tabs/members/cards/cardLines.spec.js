import { describe, expect, it } from 'vitest';
import { cardLines } from './cardLines.js';

const card = (fields) => ({
  id: 1,
  memberType: 'student',
  name: 'Ani Lestari',
  group: 'VII A',
  cardCode: '',
  cardNumber: '',
  nisn: '',
  nis: '',
  nip: '',
  nik: '',
  memberCode: '',
  photoUrl: '',
  ...fields,
});

describe('cardLines', () => {
  it.each([
    [
      'a pupil with a NISN',
      { cardCode: '0012345678', cardNumber: '0012345678', nisn: '0012345678', nis: '2425001' },
      ['Kelas', 'NISN', '0012345678'],
    ],
    [
      'a pupil with only a NIS',
      { cardCode: '2425001', cardNumber: '2425001', nis: '2425001' },
      ['Kelas', 'NIS', '2425001'],
    ],
    [
      'a pupil with only a member code',
      { cardCode: 'SIS-0001', memberCode: 'SIS-0001' },
      ['Kelas', 'No. Anggota', 'SIS-0001'],
    ],
    [
      'staff with a NIP',
      {
        memberType: 'employee',
        cardCode: '197805122003121003',
        cardNumber: '197805122003121003',
        nip: '197805122003121003',
        nik: '3204123456789012',
      },
      ['Jabatan', 'NIP', '197805122003121003'],
    ],
    [
      'staff with only a NIK',
      { memberType: 'employee', cardCode: '3204123456789012', nik: '3204123456789012' },
      ['Jabatan', 'NIK', '3204123456789012'],
    ],
    ['a member without any code', {}, ['Kelas', 'No. Anggota', '-']],
  ])('%s', (_, fields, [groupCaption, numberCaption, number]) => {
    expect(cardLines(card(fields))).toMatchObject({ groupCaption, numberCaption, number });
  });

  it.each([
    ['Ani Lestari', 'A'],
    ['  édi  ', 'É'],
    ["'Umar", 'U'],
    ['', '?'],
  ])('%j stands in for a photo as %j', (name, initial) => {
    expect(cardLines(card({ name })).initial).toBe(initial);
  });

  it.each([
    ['https://sekolah.sch.id/foto/ani.jpg', 'https://sekolah.sch.id/foto/ani.jpg'],
    ['data:image/png;base64,iVBORw0KGgo=', 'data:image/png;base64,iVBORw0KGgo='],
    ['javascript:alert(1)', ''],
    ['file:///etc/passwd', ''],
    ['', ''],
  ])('photo %j is shown as %j', (photoUrl, photo) => {
    expect(cardLines(card({ photoUrl })).photo).toBe(photo);
  });

  it('a member without a class or position shows a dash there', () => {
    expect(cardLines(card({ group: '' })).group).toBe('-');
    expect(cardLines(card({ memberType: 'employee', group: 'Guru IPA' }))).toMatchObject({
      groupCaption: 'Jabatan',
      group: 'Guru IPA',
    });
  });
});
