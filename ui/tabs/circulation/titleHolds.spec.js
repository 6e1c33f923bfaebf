import { beforeEach, describe, expect, it } from 'vitest';
import { startDeskServiceDouble } from '../../testing/deskServiceDouble.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { hasCopyKeptFor, holdTitle } from './titleHolds.js';

let answers;
const service = useScriptedService(() => startDeskServiceDouble(() => answers));

beforeEach(() => {
  answers = {};
});

describe('hasCopyKeptFor', () => {
  const kept = { status: 'ready', bookId: 9 };
  it.each([
    ['a copy kept for the title', [kept], 9, true],
    ['the id as the desk scanned it, in text', [kept], '9', true],
    ['a copy kept for another title', [kept], 10, false],
    ['a place in the queue only', [{ status: 'queued', bookId: 9 }], 9, false],
    ['no holds', [], 9, false],
  ])('%s', (_, holds, bookId, expected) => {
    expect(hasCopyKeptFor(holds, bookId)).toBe(expected);
  });
});

// A connection dropped before any answer, as a lost answer reaches the desk.
function dropConnection(req) {
  req.socket.destroy();
  return new Promise(() => {});
}

describe('holdTitle', () => {
  it('sends the member and the title under a key and reads the hold', async () => {
    answers = {
      placeHold: () => ({
        status: 201,
        body: {
          data: { id: 4, book_id: 9, book_title: 'Laskar Pelangi', member_name: 'Budi', status: 'queued', position: 2 },
        },
      }),
    };
    const outcome = await holdTitle(5, 9);
    expect(outcome.hold).toMatchObject({ id: 4, title: 'Laskar Pelangi', memberName: 'Budi', position: 2 });
    expect(service.requests[0].body).toEqual({
      member_id: 5,
      book_id: 9,
      request_key: expect.stringMatching(/^[0-9a-f]{32}$/),
    });
  });

  it('a refusal comes back as its reason', async () => {
    answers = { placeHold: () => ({ status: 409, body: { message: 'Budi sedang meminjam buku "Laskar Pelangi".' } }) };
    expect(await holdTitle(5, 9)).toEqual({ reason: 'Budi sedang meminjam buku "Laskar Pelangi".' });
  });

  it('a hold whose answer was lost goes out again under the same key', async () => {
    answers = { placeHold: (body, req) => dropConnection(req) };
    expect((await holdTitle(5, 9)).reason).toBeTruthy();
    answers = { placeHold: () => ({ status: 201, body: { data: { id: 4 }, repeat: true } }) };
    expect((await holdTitle(5, 9)).hold).toMatchObject({ id: 4 });
    expect(service.requests[1].body.request_key).toBe(service.requests[0].body.request_key);
  });
});
