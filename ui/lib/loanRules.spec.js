import { describe, expect, it } from 'vitest';
import { loanRuleDefaults, loanRules } from './loanRules.js';

describe('loan rules', () => {
  it.each(Object.entries(loanRules))('%s has a label and a default inside its range, on its step', (_, rule) => {
    expect(rule.label).toEqual(expect.any(String));
    expect(rule.label).not.toBe('');
    expect(rule.default).toBeGreaterThanOrEqual(rule.min);
    expect(rule.default).toBeLessThanOrEqual(rule.max);
    expect((rule.default - rule.min) % rule.step).toBe(0);
  });

  it('names each default by its key', () => {
    expect(loanRuleDefaults).toEqual(Object.fromEntries(Object.entries(loanRules).map(([k, r]) => [k, r.default])));
    expect(Object.isFrozen(loanRuleDefaults)).toBe(true);
  });
});
