/**
 * Speaker detection from the RFC 6464 audio-level header extension: the level is -dBov in the low seven
 * bits (0 loud, 127 silence). A track speaks while a level louder than the threshold was seen recently.
 */

/** Levels at or below this many -dBov count as speech; the fake microphones' tones sit far below it. */
export const SPEAKING_DBOV = 50;
/** How long one loud packet keeps a track speaking, so single quiet packets between words do not flicker. */
export const HOLD_MS = 500;

/** @param {Buffer | Uint8Array | undefined} payload */
export function readAudioLevel(payload) {
  if (!payload || payload.length === 0) return null;
  return payload[0] & 0x7f;
}

/** Linear level 0..1 the client shows for a -dBov value. @param {number} dbov */
export const linearLevel = (dbov) => Math.round(10 ** (-dbov / 20) * 1000) / 1000;

export class SpeakingMeter {
  lastLoudAt = -Infinity;
  /** The level of the last loud packet, -dBov. */
  level = 127;

  /** @param {number} dbov @param {number} now */
  record(dbov, now) {
    if (dbov > SPEAKING_DBOV) return;
    this.lastLoudAt = now;
    this.level = dbov;
  }

  /** @param {number} now */
  speaking(now) {
    return now - this.lastLoudAt < HOLD_MS;
  }
}
