// Test helper: the desk's endpoints on a scripted loopback service. Each
// request is answered by `answers()[name](body, req)`, so a spec swaps
// answers per test without restarting the service.
import { startServiceDouble } from './serviceDouble.js';

export function startDeskServiceDouble(answers) {
  // A request that a spec has no answer for gets a 404, like any unknown address.
  const route = (name) => (req, body) =>
    answers()[name]?.(body, req) ?? { status: 404, body: { message: `Tidak ada jawaban untuk ${name}.` } };
  return startServiceDouble({
    'POST /api/modules/perpustakaan/qr/scan-member': route('scanMember'),
    'POST /api/modules/perpustakaan/qr/scan-book': route('scanBook'),
    'POST /api/modules/perpustakaan/loans': route('lend'),
    'GET /api/modules/perpustakaan/loans': route('loans'),
    'POST /api/modules/perpustakaan/loans/31/return': route('returnLoan'),
    'POST /api/modules/perpustakaan/loans/31/cancel': route('cancelLoan'),
    'POST /api/modules/perpustakaan/loans/32/cancel': route('cancelLoan'),
    'POST /api/modules/perpustakaan/members/5/fine-payments': route('payFines'),
    'POST /api/modules/perpustakaan/holds': route('placeHold'),
    'GET /api/modules/perpustakaan/dashboard': route('dashboard'),
  });
}
