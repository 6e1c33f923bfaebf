// The work view for each tab `component` name. A name not listed here shows the desk.
import CirculationDeskTab from './CirculationDeskTab.vue';

const views = {
  CirculationDeskTab,
};

/** The view component for a tab's `component` name. */
export function viewFor(componentName) {
  return Object.hasOwn(views, componentName) ? views[componentName] : CirculationDeskTab;
}
