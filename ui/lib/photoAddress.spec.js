import { describe, expect, it } from 'vitest';
import { isShowablePhoto } from './photoAddress.js';

describe('isShowablePhoto', () => {
  it.each([
    ['https://sekolah.sch.id/foto/ani.jpg', true],
    ['http://192.168.1.10/foto/ani.png', true],
    ['HTTPS://SEKOLAH.SCH.ID/A.JPG', true],
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['DATA:IMAGE/jpeg;base64,/9j/', true],
    ['javascript:alert(1)', false],
    ['  javascript:alert(1)', false],
    ['data:text/html,<script>alert(1)</script>', false],
    ['file:///etc/passwd', false],
    ['kawira://localhost/index.html', false],
    ['/foto/ani.jpg', false],
    ['foto.jpg', false],
    ['', false],
    [null, false],
    [undefined, false],
    [42, false],
  ])('%s -> %s', (address, expected) => {
    expect(isShowablePhoto(address)).toBe(expected);
  });
});
