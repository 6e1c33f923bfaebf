import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

// The host injects this script as it stands; the test runs the same text.
const source = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'pageBridge.js'), 'utf8');

describe('drag regions of the host page script', () => {
  let posted;
  beforeAll(() => {
    new Function(source)();
  });
  beforeEach(() => {
    posted = [];
    vi.spyOn(window, 'postMessage').mockImplementation((message) => posted.push(message));
  });

  const markup = `
    <div id="bar" data-kawira-drag-region="">
      <span id="text">Judul</span>
      <button id="button"><i id="icon"></i></button>
      <div id="plain-child"></div>
      <input id="input">
      <div id="role-button" role="button"></div>
      <div id="tabbable" tabindex="0"></div>
      <div id="untabbable" tabindex="-1"></div>
      <div id="editable" contenteditable="true"></div>
      <a id="link" href="#">x</a>
      <div id="nested" data-kawira-drag-region=""><span id="nested-text">n</span></div>
      <div id="no-drag" data-kawira-drag-region="false"><span id="no-drag-child">t</span></div>
    </div>
    <div id="true-region" data-kawira-drag-region="true"></div>
    <div id="deep" data-kawira-drag-region="deep">
      <span id="deep-text">d</span><div id="deep-inner"><b id="deep-bold">b</b></div>
      <button id="deep-button">b</button>
      <div id="deep-stop" data-kawira-drag-region="false"><span id="deep-stop-child">s</span></div>
    </div>
    <div id="outside"><span id="outside-text">o</span></div>`;

  it.each([
    // pressed element, press: button and click count, expected operation (null: no drag)
    ['bar', 0, 1, 'start_dragging'],
    ['bar', 0, 2, 'toggle_maximize_from_drag'],
    ['bar', 0, 3, null],
    ['bar', 2, 1, null],
    ['bar', 1, 1, null],
    ['text', 0, 1, null], // text inside a marked element is not the element itself
    ['plain-child', 0, 1, null],
    ['button', 0, 1, null],
    ['icon', 0, 1, null], // inside a button
    ['input', 0, 1, null],
    ['role-button', 0, 1, null],
    ['tabbable', 0, 1, null],
    ['untabbable', 0, 1, null], // tabindex -1 is not clickable, but not the region either
    ['editable', 0, 1, null],
    ['link', 0, 1, null],
    ['nested', 0, 1, 'start_dragging'],
    ['nested-text', 0, 1, null],
    ['no-drag', 0, 1, null],
    ['no-drag-child', 0, 1, null],
    ['true-region', 0, 1, 'start_dragging'],
    ['deep', 0, 1, 'start_dragging'],
    ['deep-text', 0, 1, 'start_dragging'],
    ['deep-bold', 0, 2, 'toggle_maximize_from_drag'],
    ['deep-button', 0, 1, null],
    ['deep-stop-child', 0, 1, null],
    ['outside-text', 0, 1, null],
  ])('press on #%s (button %i, click %i) → %s', (id, button, detail, expected) => {
    document.body.innerHTML = markup;
    const target = document.getElementById(id);
    const bubbled = vi.fn();
    document.body.addEventListener('mousedown', bubbled);
    const event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, composed: true, button, detail });
    target.dispatchEvent(event);
    const requests = posted.filter((m) => m.kawiraBridge === 'request').map((m) => m.operation);
    expect(requests).toEqual(expected ? [expected] : []);
    // A counted press is the window's: no text cursor, no selection, no page handler.
    expect(event.defaultPrevented).toBe(Boolean(expected));
    expect(bubbled).toHaveBeenCalledTimes(expected ? 0 : 1);
    document.body.removeEventListener('mousedown', bubbled);
  });

  it('gives the page a host handle that page scripts cannot replace', () => {
    const handle = window.kawiraHost;
    expect(handle.windowLabel).toBe('main');
    expect(() => {
      window.kawiraHost = null;
    }).toThrow(TypeError);
    expect(window.kawiraHost).toBe(handle);
    expect(() => Object.defineProperty(window, 'kawiraHost', { value: {} })).toThrow();
  });
});
