// The component that draws each work view, for the frame's work area. The desk is open from the
// start and ships with the frame; every other view is its own chunk, fetched the first time
// its tab is shown.
import { defineAsyncComponent, markRaw } from 'vue';
import CirculationDeskTab from './circulation/CirculationDeskTab.vue';

const lazy = (load) => markRaw(defineAsyncComponent(load));

const components = new Map([
  ['CirculationDeskTab', markRaw(CirculationDeskTab)],
  ['RequestsTab', lazy(() => import('./requests/RequestsTab.vue'))],
  ['BooksCatalogTab', lazy(() => import('./catalog/BooksCatalogTab.vue'))],
  ['BookLabelPrintTab', lazy(() => import('./labels/BookLabelPrintTab.vue'))],
  ['DdcClassificationTab', lazy(() => import('./ddc/DdcClassificationTab.vue'))],
  ['MembersTab', lazy(() => import('./members/MembersTab.vue'))],
  ['ReportsTab', lazy(() => import('./reports/ReportsTab.vue'))],
  ['SettingsTab', lazy(() => import('./settings/SettingsTab.vue'))],
  ['StocktakeTab', lazy(() => import('./stocktake/StocktakeTab.vue'))],
]);

/** The view component for a tab's `component` name (undefined when it has none). */
export function viewComponent(componentName) {
  return components.get(componentName);
}
