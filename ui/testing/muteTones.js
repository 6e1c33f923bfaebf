// Component specs run without sound: the feedback tones a test reads are spies that play nothing.
import { vi } from 'vitest';
import { AudioFeedback } from '../audio/AudioFeedback.js';

/** Replaces the AudioFeedback tones `names` with silent spies (restored by vi.restoreAllMocks); returns them by name. */
export function muteTones(names) {
  return Object.fromEntries(names.map((name) => [name, vi.spyOn(AudioFeedback, name).mockImplementation(() => {})]));
}
