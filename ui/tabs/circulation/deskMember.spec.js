import { describe, expect, it } from 'vitest';
import { avatarLetter, cardCodeOf, groupLine, identityLine } from './deskMember.js';

describe('what the panel shows', () => {
  it.each([
    [{ memberType: 'student', nisn: '0081', nis: '2425' }, 'NISN: 0081'],
    [{ memberType: 'student', nisn: '', nis: '2425' }, 'NISN: 2425'],
    [{ memberType: 'student', nisn: '', nis: '' }, 'NISN: -'],
    [{ memberType: 'employee', nip: '1980', nik: '3201' }, 'NIP: 1980'],
    [{ memberType: 'teacher', nip: '', nik: '3201' }, 'NIP: 3201'],
    [{ memberType: 'employee', nip: '', nik: '' }, 'NIP: -'],
  ])('identity line of %j is %s', (member, line) => {
    expect(identityLine(member)).toBe(line);
  });

  it.each([
    [{ memberType: 'student', nisn: '0081', nis: '2425', nip: '1980' }, '0081'],
    [{ memberType: 'student', nisn: '', nis: '2425' }, '2425'],
    [{ memberType: 'employee', nip: '1980', nik: '3201', nisn: '0081' }, '1980'],
    [{ memberType: 'employee', nip: '', nik: '3201' }, '3201'],
    [{ memberType: 'student', nisn: '', nis: '' }, ''],
  ])('the card code of %j is "%s"', (member, code) => {
    expect(cardCodeOf(member)).toBe(code);
  });

  it.each([
    [{ name: 'Siti' }, 'S'],
    [{ name: '' }, 'A'],
  ])('avatar letter of %j is %s', (member, letter) => {
    expect(avatarLetter(member)).toBe(letter);
  });

  it.each([
    [{ className: 'VII A', jobTitle: 'VII A' }, 'VII A'],
    [{ className: '', jobTitle: 'Guru IPA' }, 'Guru IPA'],
    [{ className: '', jobTitle: '' }, 'Aktif'],
  ])('the line under the name of %j is %s', (member, line) => {
    expect(groupLine(member)).toBe(line);
  });
});
