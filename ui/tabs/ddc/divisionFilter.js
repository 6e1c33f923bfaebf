// Narrowing one main class's divisions by the typed filter.

/**
 * The entries of `divisions` matching `searchText`: all of them for a filter that is blank;
 * otherwise those whose code, name or description contains the filter in lower case. The
 * filter is taken as typed, blanks at its ends included, so "islam " is not "islam".
 */
export function visibleDivisions(divisions, searchText) {
  const list = divisions ?? [];
  if (!searchText.trim()) return list;
  const query = searchText.toLowerCase();
  return list.filter(
    (entry) =>
      entry.code.includes(query) ||
      entry.name.toLowerCase().includes(query) ||
      (entry.description ? entry.description.toLowerCase().includes(query) : false),
  );
}
