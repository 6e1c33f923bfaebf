import { describe, expect, it } from 'vitest';
import { classTotals, lettersByPupil } from './overdueLetters.js';

const loan = (memberId, memberName, title, dueDate, fineAccrued) => ({
  memberId,
  memberName,
  title,
  dueDate,
  fineAccrued,
});

describe('overdue letters', () => {
  const loans = [
    loan(2, 'Budi Santoso', 'Bumi Manusia', '2026-12-10', 1500),
    loan(1, 'Ani Lestari', 'Laskar Pelangi', '2026-12-20', 500),
    loan(2, 'Budi Santoso', 'Ronggeng', '2026-12-01', 3000),
  ];

  it('gives each pupil one letter with the books by due date, by the pupil’s name', () => {
    const letters = lettersByPupil(loans);
    expect(letters.map((letter) => [letter.memberName, letter.loans.map((l) => l.title), letter.totalFine])).toEqual([
      ['Ani Lestari', ['Laskar Pelangi'], 500],
      ['Budi Santoso', ['Ronggeng', 'Bumi Manusia'], 4500],
    ]);
  });

  it('sums the class for the homeroom teacher', () => {
    expect(classTotals(lettersByPupil(loans))).toEqual({ pupils: 2, books: 3, fines: 5000 });
    expect(classTotals([])).toEqual({ pupils: 0, books: 0, fines: 0 });
  });
});
