// The office frame's shared state: ribbon tab and folding, the open document tabs with the
// one in front, and the day's figures. Memory only; every start, and every sign-out, begins
// with the desk alone.
import { defineStore } from 'pinia';
import { readFrameFigures } from '../api/dashboard.js';
import { CIRCULATION_TAB_ID, hasView, tabRecord } from '../tabs/tabRecords.js';

export { CIRCULATION_TAB_ID };

// Several refreshes may be under way at once (a return right after a lending run); the figures
// of the one asked for last are the ones that stay.
let newestFiguresRequest = 0;

export const useWorkspaceStore = defineStore('workspace', {
  state: () => ({
    activeRibbonTab: 'home',
    isRibbonCollapsed: false,
    tabs: [tabRecord(CIRCULATION_TAB_ID, {})],
    activeTabId: CIRCULATION_TAB_ID,
    overdueCount: 0,
    unpaidFinesTotal: 0,
    // Books scanned at the desk and not lent yet: closing the program would lose them.
    deskBasketCount: 0,
    // Codes handed to the desk from elsewhere, oldest first, until the desk takes them: the
    // ribbon's quick scan and the member list hand { code }, an approved borrow request hands
    // { memberCode, titleId, title, callNumber }. Kept here, so a code handed over before the
    // desk is ready is not lost, and taken once, so it is never read twice.
    deskHandOvers: [],
    // Counts the sign-outs of this run; the root builds every view anew for each, so no view
    // keeps what the previous operator left in it.
    shift: 0,
  }),

  getters: {
    activeTab: (state) => state.tabs.find((tab) => tab.id === state.activeTabId) ?? state.tabs[0],
  },

  actions: {
    /** Shows a ribbon tab, unfolding the ribbon when it is folded. */
    setActiveRibbonTab(key) {
      this.activeRibbonTab = key;
      this.isRibbonCollapsed = false;
    },

    toggleRibbonCollapse() {
      this.isRibbonCollapsed = !this.isRibbonCollapsed;
    },

    /**
     * Focuses the tab with `id` (merging `params` into it) or appends it as a new tab. A
     * component without a view of its own brings the one desk to the front: a second desk
     * would take the same scans and lend on the same F10.
     */
    openTab({ id, title, icon, closable = true, component, params = {} }) {
      if (!hasView(component)) {
        this.activeTabId = CIRCULATION_TAB_ID;
        return;
      }
      const open = this.tabs.find((tab) => tab.id === id);
      if (open) {
        open.params = { ...open.params, ...params };
      } else {
        this.tabs.push({ id, title, icon: icon || 'fa-folder', closable, component, params: { ...params } });
      }
      this.activeTabId = id;
    },

    /** Closes a closable tab; when it was in front, its left neighbour takes its place. */
    closeTab(id) {
      const index = this.tabs.findIndex((tab) => tab.id === id);
      if (index === -1 || !this.tabs[index].closable) return;
      this.tabs.splice(index, 1);
      if (this.activeTabId !== id) return;
      const next = this.tabs[Math.max(index - 1, 0)];
      this.activeTabId = next ? next.id : CIRCULATION_TAB_ID;
    },

    /**
     * A sign-out: the previous operator's tabs close and every view starts afresh, so the next
     * operator finds the desk alone and empty rather than someone else's member or basket. The
     * ribbon stays as it was laid out: it holds no one's work.
     */
    startNextShift() {
      const { activeRibbonTab, isRibbonCollapsed, shift } = this;
      this.$reset();
      this.$patch({ activeRibbonTab, isRibbonCollapsed, shift: shift + 1 });
    },

    focusTab(id) {
      if (this.tabs.some((tab) => tab.id === id)) this.activeTabId = id;
    },

    /**
     * Brings the desk to the front and hands it a scanned code ({ code }) or an approved borrow
     * request ({ memberCode, … }). A hand-over without a code only brings the desk forward.
     */
    handToDesk(handOver) {
      this.openTab(tabRecord(CIRCULATION_TAB_ID));
      if (handOver?.code || handOver?.memberCode) this.deskHandOvers.push({ ...handOver });
    },

    /** The oldest hand-over the desk has not taken yet, removed from the queue; null when none. */
    takeDeskHandOver() {
      return this.deskHandOvers.shift() ?? null;
    },

    /** The desk reports its basket's size on every change. */
    setDeskBasketCount(count) {
      this.deskBasketCount = count;
    },

    /** Sets the day's figures; a figure not given becomes 0. */
    updateMetrics({ overdue = 0, unpaidFines = 0 } = {}) {
      this.overdueCount = overdue;
      this.unpaidFinesTotal = unpaidFines;
    },

    /**
     * Reads the day's figures from the service, so the ribbon and the status bar are right from
     * sign-in on and after every loan, return and payment. A failed read keeps the figures shown.
     */
    async refreshFigures() {
      const request = ++newestFiguresRequest;
      try {
        const figures = await readFrameFigures();
        if (request === newestFiguresRequest) this.updateMetrics(figures);
      } catch (error) {
        console.error('Fetch figures error:', error);
      }
    },
  },
});
