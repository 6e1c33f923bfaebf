import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { useScriptedService } from '../testing/scriptedService.js';
import { useWorkspaceStore } from './workspace.js';

const books = { id: 'books', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' };
const members = { id: 'members', title: 'Anggota', icon: 'fa-users', component: 'MembersTab' };
const reports = { id: 'reports', title: 'Laporan', icon: 'fa-chart-line', component: 'ReportsTab' };

let workspace;
beforeEach(() => {
  setActivePinia(createPinia());
  workspace = useWorkspaceStore();
});

const ids = () => workspace.tabs.map((tab) => tab.id);

it('starts with the pinned circulation desk alone', () => {
  expect(workspace.$state).toEqual({
    activeRibbonTab: 'home',
    isRibbonCollapsed: false,
    tabs: [
      {
        id: 'circulation',
        title: 'Meja Sirkulasi Kilat (F1)',
        icon: 'fa-bolt',
        closable: false,
        component: 'CirculationDeskTab',
        params: {},
      },
    ],
    activeTabId: 'circulation',
    overdueCount: 0,
    unpaidFinesTotal: 0,
    deskBasketCount: 0,
    deskHandOvers: [],
    shift: 0,
  });
  expect(workspace.activeTab.id).toBe('circulation');
});

describe('hand-overs to the desk', () => {
  it('brings the desk to the front and keeps each code until the desk takes it, oldest first, once', () => {
    workspace.openTab({ id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' });
    workspace.handToDesk({ code: '0081234228' });
    workspace.handToDesk({ memberCode: '0099', titleId: 303, title: 'Tiga', callNumber: '297 RAH s' });
    expect(workspace.activeTabId).toBe('circulation');
    expect(workspace.takeDeskHandOver()).toEqual({ code: '0081234228' });
    expect(workspace.takeDeskHandOver()).toEqual({
      memberCode: '0099',
      titleId: 303,
      title: 'Tiga',
      callNumber: '297 RAH s',
    });
    expect(workspace.takeDeskHandOver()).toBeNull();
  });

  it.each([
    ['a blank code', { code: '' }],
    ['a request without a card code', { memberCode: '', titleId: 303 }],
  ])('%s only brings the desk forward', (_, handOver) => {
    workspace.openTab({ id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' });
    workspace.handToDesk(handOver);
    expect(workspace.activeTabId).toBe('circulation');
    expect(workspace.deskHandOvers).toEqual([]);
  });

  it("a sign-out drops what the previous operator's desk has not taken", () => {
    workspace.handToDesk({ code: '0081234228' });
    workspace.startNextShift();
    expect(workspace.deskHandOvers).toEqual([]);
  });
});

describe('startNextShift', () => {
  it("closes the previous operator's tabs and clears what the frame showed for them, keeping the ribbon", () => {
    const initial = JSON.parse(JSON.stringify(workspace.$state));
    workspace.openTab(books);
    workspace.openTab(members);
    workspace.setActiveRibbonTab('members');
    workspace.toggleRibbonCollapse();
    workspace.updateMetrics({ overdue: 3, unpaidFines: 4500 });
    workspace.setDeskBasketCount(2);
    workspace.startNextShift();
    expect(workspace.$state).toEqual({ ...initial, activeRibbonTab: 'members', isRibbonCollapsed: true, shift: 1 });
    expect(workspace.activeTab.id).toBe('circulation');
    workspace.startNextShift();
    expect(workspace.shift).toBe(2);
  });
});

describe('openTab', () => {
  it('brings the one desk to the front for a component without a view, adding no tab', () => {
    workspace.openTab(books);
    workspace.openTab({ id: 'mystery', title: 'Misteri', component: 'NoSuchTab' });
    expect(ids()).toEqual(['circulation', 'books']);
    expect(workspace.activeTabId).toBe('circulation');
  });

  it('appends a new tab with defaults and brings it to the front', () => {
    workspace.openTab({ id: 'x', title: 'X', component: 'MembersTab' });
    expect(workspace.tabs[1]).toEqual({
      id: 'x',
      title: 'X',
      icon: 'fa-folder',
      closable: true,
      component: 'MembersTab',
      params: {},
    });
    expect(workspace.activeTab.id).toBe('x');
  });

  it('focuses an open tab, merging params and keeping its title', () => {
    workspace.openTab({ ...members, params: { type: 'student', page: 2 } });
    workspace.openTab({ id: 'circulation' });
    workspace.openTab({ ...members, title: 'Lain', params: { type: 'teacher' } });
    expect(ids()).toEqual(['circulation', 'members']);
    expect(workspace.tabs[1].title).toBe('Anggota');
    expect(workspace.tabs[1].params).toEqual({ type: 'teacher', page: 2 });
    expect(workspace.activeTabId).toBe('members');
  });
});

describe('closeTab', () => {
  beforeEach(() => {
    workspace.openTab(books);
    workspace.openTab(members);
    workspace.openTab(reports);
  });

  it.each([
    ['the active third tab', 'members', 'members', 'books'],
    ['the active last tab', 'reports', 'reports', 'members'],
    ['a background tab', 'reports', 'books', 'reports'],
    ['the active second tab', 'books', 'books', 'circulation'],
  ])('closing %s', (_, active, closed, nowActive) => {
    workspace.focusTab(active);
    workspace.closeTab(closed);
    expect(ids()).not.toContain(closed);
    expect(workspace.activeTabId).toBe(nowActive);
  });

  it.each(['circulation', 'nope'])('closing %s changes nothing', (id) => {
    workspace.focusTab('books');
    workspace.closeTab(id);
    expect(ids()).toEqual(['circulation', 'books', 'members', 'reports']);
    expect(workspace.activeTabId).toBe('books');
  });

  it('a closable first tab hands the front to the new first tab', () => {
    workspace.tabs.splice(0, 1);
    workspace.focusTab('books');
    workspace.closeTab('books');
    expect(workspace.activeTabId).toBe('members');
  });
});

it('focusTab ignores an id that is not open', () => {
  workspace.openTab(books);
  workspace.focusTab('nope');
  expect(workspace.activeTabId).toBe('books');
});

it('activeTab falls back to the first tab', () => {
  workspace.activeTabId = 'gone';
  expect(workspace.activeTab.id).toBe('circulation');
});

describe('ribbon', () => {
  it('setActiveRibbonTab unfolds the ribbon, also for the tab already shown', () => {
    workspace.toggleRibbonCollapse();
    expect(workspace.isRibbonCollapsed).toBe(true);
    workspace.setActiveRibbonTab('home');
    expect([workspace.activeRibbonTab, workspace.isRibbonCollapsed]).toEqual(['home', false]);
    workspace.setActiveRibbonTab('katalog');
    expect(workspace.activeRibbonTab).toBe('katalog');
  });
});

describe('updateMetrics', () => {
  it.each([
    [{ overdue: 4, unpaidFines: 7500 }, 4, 7500],
    [{}, 0, 0],
    [undefined, 0, 0],
  ])('%j sets %i / %i', (figures, overdue, fines) => {
    workspace.updateMetrics({ overdue: 9, unpaidFines: 9 });
    workspace.updateMetrics(figures);
    expect([workspace.overdueCount, workspace.unpaidFinesTotal]).toEqual([overdue, fines]);
  });
});

describe('refreshFigures', () => {
  let dashboard;
  const service = useScriptedService(() =>
    startServiceDouble({ 'GET /api/modules/perpustakaan/dashboard': () => dashboard() }),
  );

  it.each([
    [
      'overdue loans and the unpaid total',
      { overdue_loans: 3, unpaid_fines_total: 4500, total_fines_collected: 9000 },
      3,
      4500,
    ],
    ['the second names', { overdue_count: 2, total_fines: 7500 }, 2, 7500],
    [
      'an unpaid total of 0 beside fines received',
      { overdue_loans: 1, unpaid_fines_total: 0, total_fines_collected: 9000 },
      1,
      0,
    ],
    ['an answer without data', undefined, 0, 0],
  ])('reads %s from the dashboard into the frame', async (_, record, overdue, fines) => {
    dashboard = () => ({ body: { data: record } });
    workspace.updateMetrics({ overdue: 9, unpaidFines: 9 });
    await workspace.refreshFigures();
    expect([workspace.overdueCount, workspace.unpaidFinesTotal]).toEqual([overdue, fines]);
    expect(service.requests.map((r) => `${r.method} ${r.path}`)).toEqual(['GET /api/modules/perpustakaan/dashboard']);
  });

  it('a failed read keeps the figures shown and says so in the console only', async () => {
    dashboard = () => ({ status: 500, body: { message: 'Gangguan.' } });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    workspace.updateMetrics({ overdue: 4, unpaidFines: 2000 });
    await workspace.refreshFigures();
    expect([workspace.overdueCount, workspace.unpaidFinesTotal]).toEqual([4, 2000]);
    expect(logged).toHaveBeenCalledWith('Fetch figures error:', expect.anything());
    logged.mockRestore();
  });

  it('the figures asked for last stay when an earlier answer arrives after them', async () => {
    const pending = [];
    dashboard = () => new Promise((resolve) => pending.push(resolve));
    const first = workspace.refreshFigures();
    await vi.waitFor(() => expect(pending).toHaveLength(1));
    const second = workspace.refreshFigures();
    await vi.waitFor(() => expect(pending).toHaveLength(2));
    pending[1]({ body: { data: { overdue_loans: 5, unpaid_fines_total: 1000 } } });
    await second;
    pending[0]({ body: { data: { overdue_loans: 1, unpaid_fines_total: 300 } } });
    await first;
    expect([workspace.overdueCount, workspace.unpaidFinesTotal]).toEqual([5, 1000]);
  });
});
