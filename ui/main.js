import { createApp } from 'vue';
import { createPinia } from 'pinia';
import 'virtual:kawira-icons.css';
import './styles/theme.css';
import App from './App.vue';
import { markStartup, startupMarks } from './lib/startupMarks.js';
import { loadDialogs } from './lib/dialogs.js';

markStartup(startupMarks.scriptEvaluated);
createApp(App).use(createPinia()).mount('#app');
markStartup(startupMarks.rootMounted);
// The frame after the next one has been painted with the first screen; what that screen
// does not need follows when the page is idle.
const whenIdle = globalThis.requestIdleCallback ?? ((work) => setTimeout(work, 0));
requestAnimationFrame(() =>
  requestAnimationFrame(() => {
    markStartup(startupMarks.firstScreenPainted);
    whenIdle(() => loadDialogs());
  }),
);
