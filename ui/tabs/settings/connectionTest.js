// What the settings tab says after a connection test of this workstation's link to the service.

/** The text of a failed test: the failure's own message (the service's text is not read here). */
export function pingFailureText(error) {
  return (
    (typeof error?.message === 'string' && error.message) || 'Perangkat tidak dapat terhubung ke server perpustakaan.'
  );
}

/** The text of a good test, with the latency the ping measured. */
export function pingLatencyText(latency) {
  return `Latensi respons: ${latency} ms.`;
}
