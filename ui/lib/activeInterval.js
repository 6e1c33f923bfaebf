// A repeating timer that runs only while someone can see its work: it stops while the page is
// hidden (the window minimised) and, for work that needs the network,
// while the system reports no network. The counter program stays open all day on old
// machines, so a view nobody looks at should not keep waking the web process.
// On coming back the work runs once at once (the clock is right again, a ping tells the
// connection's state now) and then every `intervalMs` again; the network going away runs it one
// last time, so the connection pill shows what that did to the service. Returns the function
// that stops it.
export function startActiveInterval(work, intervalMs, { needsNetwork = false } = {}) {
  let timer = null;
  const wanted = () => document.visibilityState !== 'hidden' && !(needsNetwork && navigator.onLine === false);

  const follow = (event) => {
    if (wanted() && timer === null) {
      work();
      timer = setInterval(work, intervalMs);
    } else if (!wanted() && timer !== null) {
      clearInterval(timer);
      timer = null;
      if (event.type === 'offline') work();
    }
  };

  if (wanted()) timer = setInterval(work, intervalMs);
  document.addEventListener('visibilitychange', follow);
  if (needsNetwork) {
    window.addEventListener('online', follow);
    window.addEventListener('offline', follow);
  }
  return () => {
    clearInterval(timer);
    timer = null;
    document.removeEventListener('visibilitychange', follow);
    window.removeEventListener('online', follow);
    window.removeEventListener('offline', follow);
  };
}
