import { describe, expect, it } from 'vitest';
import { hasView, workViews } from './tabRecords.js';
import { viewComponent } from './views.js';

describe('work views', () => {
  it.each(Object.values(workViews).map((v) => [v.id, v.component]))(
    'the tab "%s" names a component the work area can draw (%s)',
    (_, component) => {
      expect(hasView(component)).toBe(true);
      expect(viewComponent(component)).toBeTruthy();
    },
  );

  it('a component name of no view has none', () => {
    expect(hasView('UnknownTab')).toBe(false);
    expect(viewComponent('UnknownTab')).toBeUndefined();
  });
});
