// Injected by the desktop host into its isolated script world, top frame of
// kawira:// documents only. The only code that can reach the host's message
// handler: it relays requests posted by this very window on the private
// origin and posts the host's answer back.
(() => {
  const origin = 'kawira://localhost';
  if (window.top !== window || window.location.origin !== origin) return;
  const handler = window.webkit.messageHandlers.kawiraHost;
  window.addEventListener('message', (event) => {
    const data = event.data;
    if (event.source !== window || event.origin !== origin) return;
    if (!data || data.kawiraBridge !== 'request' || typeof data.operation !== 'string') return;
    const answer = (reply) => window.postMessage({ kawiraBridge: 'reply', id: data.id, ...reply }, origin);
    handler.postMessage({ operation: data.operation, args: data.args ?? {} }).then(
      (value) => answer({ ok: true, value }),
      (error) => answer({ ok: false, error: error && error.message ? error.message : String(error) }),
    );
  });
})();
