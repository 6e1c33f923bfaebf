// The page's own start-up phases as Performance marks, read by the start-up benchmark
// (bench/startup/page_phases.mjs) from the real window and from chromium.
export const startupMarks = Object.freeze({
  scriptEvaluated: 'kawira:script-evaluated',
  storesReady: 'kawira:stores-ready',
  rootMounted: 'kawira:root-mounted',
  firstScreenPainted: 'kawira:first-screen-painted',
});

export function markStartup(name) {
  performance.mark(name);
}
