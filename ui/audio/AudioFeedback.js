// Short synthesized tones for every outcome at the counter, so an operator watching the book
// rather than the screen still hears what happened. A tone never throws and never waits.

function createOscillatorTone(ctx, { type, frequency, startGain, decayAt, start, stop }) {
  const oscillator = ctx.createOscillator();
  const gain = ctx.createGain();
  if (type) oscillator.type = type;
  oscillator.frequency.setValueAtTime(frequency, start);
  gain.gain.setValueAtTime(startGain, start);
  gain.gain.exponentialRampToValueAtTime(0.001, decayAt);
  oscillator.connect(gain);
  gain.connect(ctx.destination);
  oscillator.start(start);
  oscillator.stop(stop);
  return oscillator;
}

export class AudioFeedbackPlayer {
  /** `host` is the object that offers the audio-context constructor (the window). */
  constructor(host = globalThis) {
    this.host = host;
    this.ctx = null;
    this.resuming = null;
  }

  /**
   * Creates the context on first use and resumes it when the web view has suspended it. One
   * resume at a time: a context that cannot start (no sound device, no gesture yet) would
   * otherwise cost every scan another slow call into the engine.
   */
  init() {
    if (!this.ctx) {
      const Context = this.host.AudioContext || this.host.webkitAudioContext;
      if (!Context) return;
      this.ctx = new Context();
    }
    if (this.ctx.state === 'suspended' && !this.resuming) {
      this.resuming = Promise.resolve(this.ctx.resume())
        .catch((error) => console.warn('Audio playback error:', error))
        .finally(() => {
          this.resuming = null;
        });
    }
  }

  playScanBeep() {
    this.#play((ctx, t) => {
      createOscillatorTone(ctx, {
        type: 'sine',
        frequency: 1760,
        startGain: 0.15,
        decayAt: t + 0.08,
        start: t,
        stop: t + 0.08,
      });
    });
  }

  playSuccess() {
    this.#play((ctx, t) => {
      createOscillatorTone(ctx, { frequency: 880, startGain: 0.12, decayAt: t + 0.1, start: t, stop: t + 0.1 });
      createOscillatorTone(ctx, {
        frequency: 1318.51,
        startGain: 0.15,
        decayAt: t + 0.25,
        start: t + 0.08,
        stop: t + 0.25,
      });
    });
  }

  playError() {
    this.#play((ctx, t) => {
      createOscillatorTone(ctx, {
        type: 'sawtooth',
        frequency: 220,
        startGain: 0.18,
        decayAt: t + 0.25,
        start: t,
        stop: t + 0.25,
      });
    });
  }

  playWarning() {
    this.#play((ctx, t) => {
      const oscillator = createOscillatorTone(ctx, {
        type: 'triangle',
        frequency: 440,
        startGain: 0.15,
        decayAt: t + 0.2,
        start: t,
        stop: t + 0.2,
      });
      oscillator.frequency.linearRampToValueAtTime(659.25, t + 0.15);
    });
  }

  #play(schedule) {
    try {
      this.init();
      if (!this.ctx) return;
      schedule(this.ctx, this.ctx.currentTime);
    } catch (error) {
      console.warn('Audio playback error:', error);
    }
  }
}

/** The one tone player of the application. */
export const AudioFeedback = new AudioFeedbackPlayer();
