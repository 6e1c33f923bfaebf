// The desktop session endpoints: school verification, operator sign-in and the ping. They
// carry the school's own credentials in the body rather than an operator's token.
import { apiClient, payloadOf } from './client.js';
import { signInRecord, verifiedSchoolRecord } from './records.js';

const DESKTOP = '/perpustakaan/desktop';

/** Verifies a school's identifier and API token; resolves to the verified school's record, or null. */
export async function verifySchool({ schoolIdentifier, apiToken }) {
  return verifiedSchoolRecord(
    payloadOf(
      await apiClient.post(`${DESKTOP}/verify-school`, { school_identifier: schoolIdentifier, api_token: apiToken }),
    ),
  );
}

/** Signs an operator in; resolves to the answer's sign-in record (token, user, school). */
export async function signIn({ schoolIdentifier, apiToken, login, password }) {
  return signInRecord(
    payloadOf(
      await apiClient.post(`${DESKTOP}/login`, {
        school_identifier: schoolIdentifier,
        api_token: apiToken,
        login,
        password,
      }),
    ),
  );
}

/**
 * Pings the service with the school's credentials; rejects when it does not answer (within
 * `timeoutMs` when given, else the client's own time-out). The bound is an abort signal, so it
 * holds for the whole exchange wherever the page runs.
 */
export async function pingService({ schoolIdentifier, apiToken, timeoutMs }) {
  await apiClient.post(
    `${DESKTOP}/ping`,
    { school_identifier: schoolIdentifier, api_token: apiToken },
    timeoutMs === undefined ? undefined : { signal: AbortSignal.timeout(timeoutMs) },
  );
}
