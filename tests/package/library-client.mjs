// The few calls the package test makes to the installed library service, as a workstation
// makes them:
//   node library-client.mjs ping API_URL SCHOOL_CODE API_TOKEN
//   node library-client.mjs lend API_URL SCHOOL_CODE API_TOKEN LOGIN PASSWORD   (prints the loan's request key)
//   node library-client.mjs loan API_URL SCHOOL_CODE API_TOKEN LOGIN PASSWORD REQUEST_KEY
// Each exits 0 when the service answered as expected, else prints the answer and exits 1.
import { randomBytes } from 'node:crypto';

const [command, apiUrl, school, apiToken, login, password, requestKey] = process.argv.slice(2);

async function call(method, path, body, session) {
  const headers = { 'Content-Type': 'application/json', Accept: 'application/json' };
  if (session) {
    headers.Authorization = `Bearer ${session.token}`;
    headers['X-School-Id'] = String(session.school.id);
  }
  const response = await fetch(`${apiUrl}${path}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

function expect(answer, status, what) {
  if (answer.status !== status) {
    console.error(`${what}: ${answer.status} ${JSON.stringify(answer.body)}`);
    process.exit(1);
  }
  return answer.body;
}

const credentials = { school_identifier: school, api_token: apiToken };

async function signIn() {
  return expect(await call('POST', '/perpustakaan/desktop/login', { ...credentials, login, password }), 200, 'login')
    .data;
}

if (command === 'ping') {
  expect(await call('POST', '/perpustakaan/desktop/ping', credentials), 200, 'ping');
} else if (command === 'lend') {
  const session = await signIn();
  const members = expect(
    await call('GET', '/modules/perpustakaan/members?type=student&per_page=100', undefined, session),
    200,
    'members',
  ).data;
  const books = expect(
    await call('GET', '/modules/perpustakaan/books?per_page=100', undefined, session),
    200,
    'books',
  ).data;
  const key = randomBytes(16).toString('hex');
  const member = members.find((m) => m.active_loans_count === 0);
  const book = books.find((b) => b.available_copies > 0);
  const loan = expect(
    await call(
      'POST',
      '/modules/perpustakaan/loans',
      {
        borrower_type: 'student',
        borrower_id: member.id,
        book_id: book.id,
        loan_days: 7,
        request_key: key,
      },
      session,
    ),
    201,
    'loan',
  ).data;
  console.log(`${key} ${loan.id}`);
} else if (command === 'loan') {
  const session = await signIn();
  const path = `/modules/perpustakaan/loans?request_key=${encodeURIComponent(requestKey)}`;
  const loans = expect(await call('GET', path, undefined, session), 200, 'loans').data;
  if (loans.length !== 1 || loans[0].status === 'returned') {
    console.error(`no loan out with the request key ${requestKey}: ${JSON.stringify(loans)}`);
    process.exit(1);
  }
} else {
  console.error(`unknown command ${command}`);
  process.exit(2);
}
