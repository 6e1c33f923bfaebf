import { afterEach, describe, expect, it, vi } from 'vitest';
import { AudioFeedbackPlayer } from './AudioFeedback.js';

// A recording stand-in for the web view's audio context: the test DOM has none.
function recordingContext({ state = 'running', currentTime = 2 } = {}) {
  const log = [];
  class Param {
    constructor(name) {
      this.name = name;
    }
    setValueAtTime(value, time) {
      log.push([this.name, 'set', value, time]);
    }
    exponentialRampToValueAtTime(value, time) {
      log.push([this.name, 'exp', value, time]);
    }
    linearRampToValueAtTime(value, time) {
      log.push([this.name, 'lin', value, time]);
    }
  }
  class Context {
    constructor() {
      this.state = state;
      this.currentTime = currentTime;
      this.destination = { name: 'out' };
      this.oscillators = [];
      Context.created += 1;
    }
    resume() {
      this.state = 'running';
      log.push(['ctx', 'resume']);
      return Promise.resolve();
    }
    createOscillator() {
      const index = this.oscillators.length;
      const osc = {
        type: 'sine',
        frequency: new Param(`osc${index}.frequency`),
        connect: (node) => log.push([`osc${index}`, 'connect', node.label]),
        start: (t) => log.push([`osc${index}`, 'start', t]),
        stop: (t) => log.push([`osc${index}`, 'stop', t]),
      };
      this.oscillators.push(osc);
      return osc;
    }
    createGain() {
      const index = this.oscillators.length - 1;
      return {
        label: `gain${index}`,
        gain: new Param(`gain${index}`),
        connect: (node) => log.push([`gain${index}`, 'connect', node.name]),
      };
    }
  }
  Context.created = 0;
  return { Context, log };
}

afterEach(() => vi.restoreAllMocks());

const t = 2;
const close = (value) => expect.closeTo(value, 9);

describe('tone table', () => {
  it.each([
    [
      'playScanBeep',
      ['sine'],
      [
        ['osc0.frequency', 'set', 1760, t],
        ['gain0', 'set', 0.15, t],
        ['gain0', 'exp', 0.001, close(t + 0.08)],
        ['osc0', 'start', t],
        ['osc0', 'stop', close(t + 0.08)],
      ],
    ],
    [
      'playSuccess',
      ['sine', 'sine'],
      [
        ['osc0.frequency', 'set', 880, t],
        ['gain0', 'set', 0.12, t],
        ['gain0', 'exp', 0.001, close(t + 0.1)],
        ['osc0', 'start', t],
        ['osc0', 'stop', close(t + 0.1)],
        ['osc1.frequency', 'set', 1318.51, close(t + 0.08)],
        ['gain1', 'set', 0.15, close(t + 0.08)],
        ['gain1', 'exp', 0.001, close(t + 0.25)],
        ['osc1', 'start', close(t + 0.08)],
        ['osc1', 'stop', close(t + 0.25)],
      ],
    ],
    [
      'playError',
      ['sawtooth'],
      [
        ['osc0.frequency', 'set', 220, t],
        ['gain0', 'set', 0.18, t],
        ['gain0', 'exp', 0.001, close(t + 0.25)],
        ['osc0', 'start', t],
        ['osc0', 'stop', close(t + 0.25)],
      ],
    ],
    [
      'playWarning',
      ['triangle'],
      [
        ['osc0.frequency', 'set', 440, t],
        ['gain0', 'set', 0.15, t],
        ['gain0', 'exp', 0.001, close(t + 0.2)],
        ['osc0', 'start', t],
        ['osc0', 'stop', close(t + 0.2)],
        ['osc0.frequency', 'lin', 659.25, close(t + 0.15)],
      ],
    ],
  ])('%s schedules its notes', (operation, waveforms, schedule) => {
    const { Context, log } = recordingContext({ currentTime: t });
    const player = new AudioFeedbackPlayer({ AudioContext: Context });
    player[operation]();
    expect(player.ctx.oscillators.map((o) => o.type)).toEqual(waveforms);
    const timing = log.filter(([, kind]) => kind !== 'connect');
    expect(timing).toEqual(schedule);
    // every oscillator feeds its own gain, which feeds the output
    const wiring = log.filter(([, kind]) => kind === 'connect');
    expect(wiring).toEqual(
      waveforms.flatMap((_, i) => [
        [`osc${i}`, 'connect', `gain${i}`],
        [`gain${i}`, 'connect', 'out'],
      ]),
    );
  });
});

describe('context', () => {
  it('is created on the first play, kept, and resumed when suspended', () => {
    const { Context, log } = recordingContext({ state: 'suspended' });
    const player = new AudioFeedbackPlayer({ AudioContext: Context });
    expect(player.ctx).toBeNull();
    player.playScanBeep();
    player.playScanBeep();
    expect(Context.created).toBe(1);
    expect(log.filter(([what]) => what === 'ctx')).toEqual([['ctx', 'resume']]);
    expect(player.ctx.oscillators).toHaveLength(2);
  });

  it('asks a context that stays suspended to resume once at a time, and again after that answer', async () => {
    const { Context, log } = recordingContext({ state: 'suspended' });
    let answer;
    Context.prototype.resume = function () {
      log.push(['ctx', 'resume']);
      return new Promise((resolve) => (answer = resolve));
    };
    const player = new AudioFeedbackPlayer({ AudioContext: Context });
    player.playScanBeep();
    player.playSuccess();
    expect(log.filter(([what]) => what === 'ctx')).toHaveLength(1);
    answer();
    await player.resuming;
    player.playScanBeep();
    expect(log.filter(([what]) => what === 'ctx')).toHaveLength(2);
  });

  it('uses the vendor-prefixed constructor where only that exists', () => {
    const { Context } = recordingContext();
    const player = new AudioFeedbackPlayer({ webkitAudioContext: Context });
    player.playError();
    expect(Context.created).toBe(1);
  });

  it('does nothing without audio', () => {
    const player = new AudioFeedbackPlayer({});
    for (const op of ['playScanBeep', 'playSuccess', 'playError', 'playWarning'])
      expect(() => player[op]()).not.toThrow();
    expect(player.ctx).toBeNull();
  });

  it('never throws: a failing context is logged as a warning', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const player = new AudioFeedbackPlayer({
      AudioContext: class {
        constructor() {
          throw new Error('no device');
        }
      },
    });
    expect(() => player.playSuccess()).not.toThrow();
    expect(warn).toHaveBeenCalledWith('Audio playback error:', expect.any(Error));
  });
});
