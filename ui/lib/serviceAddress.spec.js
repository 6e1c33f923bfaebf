import { describe, expect, it } from 'vitest';
import { completeServiceAddress } from './serviceAddress.js';

describe('completeServiceAddress', () => {
  it.each([
    ['perpus.sekolah.sch.id', 'https://perpus.sekolah.sch.id'],
    ['  perpus.sekolah.sch.id/api  ', 'https://perpus.sekolah.sch.id/api'],
    ['perpus.sekolah.sch.id:8443/api/', 'https://perpus.sekolah.sch.id:8443/api/'],
    ['//perpus.sekolah.sch.id', 'https://perpus.sekolah.sch.id'],
    ['localhost:8080', 'http://localhost:8080'],
    ['LOCALHOST/api', 'http://LOCALHOST/api'],
    ['127.0.0.1:8080/api', 'http://127.0.0.1:8080/api'],
    ['127.1.2.3', 'http://127.1.2.3'],
    ['[::1]:8080', 'http://[::1]:8080'],
    ['localhost.example.id', 'https://localhost.example.id'],
    ['192.168.1.10:8080', 'https://192.168.1.10:8080'],
    ['http://perpus.sekolah.sch.id/api', 'http://perpus.sekolah.sch.id/api'],
    ['HTTPS://perpus.sekolah.sch.id', 'HTTPS://perpus.sekolah.sch.id'],
    ['', ''],
    ['   ', ''],
  ])('%j becomes %j', (typed, address) => {
    expect(completeServiceAddress(typed)).toEqual({ address });
  });

  it.each([
    ['https://', 'belum berisi nama host'],
    ['http:///api', 'belum berisi nama host'],
    ['perpus sekolah', 'tidak dapat dibaca'],
    ['ftp://perpus.sekolah.sch.id', 'harus diawali http:// atau https://'],
    ['file:///api', 'harus diawali http:// atau https://'],
  ])('%j says what is wrong', (typed, problem) => {
    expect(completeServiceAddress(typed).problem).toContain(problem);
  });
});
