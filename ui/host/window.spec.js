import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it, vi } from 'vitest';
import windowOperations from './windowOperations.json';
import { getCurrentWindow } from './window.js';

const here = dirname(fileURLToPath(import.meta.url));

describe('the page window module', () => {
  afterEach(() => {
    delete globalThis.kawiraHost;
  });

  it.each([
    ['minimize', 'minimize'],
    ['toggleMaximize', 'toggle_maximize'],
    ['startDragging', 'start_dragging'],
    ['isMaximized', 'is_maximized'],
    ['availableMonitors', 'available_monitors'],
  ])('%s asks the host for %s on its own window', async (method, operation) => {
    const invoke = vi.fn().mockResolvedValue(true);
    globalThis.kawiraHost = { windowLabel: 'main', invoke };
    await expect(getCurrentWindow()[method]()).resolves.toBe(true);
    expect(invoke).toHaveBeenCalledWith(operation, { label: 'main' });
  });

  it('has one method per allowed operation and nothing else', () => {
    const handle = getCurrentWindow();
    const methods = Object.keys(handle).filter((key) => key !== 'label');
    expect(methods).toHaveLength(windowOperations.length);
    expect(methods.every((name) => typeof handle[name] === 'function')).toBe(true);
  });

  it('rejects outside the desktop host', async () => {
    await expect(getCurrentWindow().close()).rejects.toThrow('Jembatan host tidak tersedia');
  });

  it('lists every operation the injected page script sends', () => {
    const source = readFileSync(join(here, 'pageBridge.js'), 'utf8');
    const sent = [...source.matchAll(/'([a-z]+(?:_[a-z]+)+)'/g)].map((match) => match[1]);
    expect(sent.length).toBeGreaterThan(0);
    expect(windowOperations).toEqual(expect.arrayContaining(sent));
  });
});
