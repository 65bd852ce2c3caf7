import { describe, expect, it } from 'vitest';
import { AIM_START, hitTarget, startRun, tickRun, type AimArenaState } from './aimArena';

const fixed = (r: number) => () => r;

function hitsAt(start: number, times: number[]): AimArenaState {
  return times.reduce((state, t) => hitTarget(state, t, fixed(0)), startRun(start, fixed(0)));
}

describe('aim run', () => {
  it('places the first target in the narrow band and the next ones in the wide band', () => {
    expect(startRun(0, fixed(0))).toMatchObject({ x: 15, y: 18, running: true, endsAt: 20_000, secondsLeft: 20 });
    expect(startRun(0, fixed(0.9999))).toMatchObject({ x: 84, y: 81 });
    const started = startRun(0, fixed(0.5));
    expect(hitTarget(started, 10, fixed(0))).toMatchObject({ x: 12, y: 16 });
    expect(hitTarget(started, 10, fixed(0.9999))).toMatchObject({ x: 87, y: 83 });
  });

  it.each([
    ['400, 200, 300 ms', [400, 600, 900], [400, 300, 300]],
    ['401 then 200 ms (halves round up)', [401, 601], [401, 301]],
    ['a reaction measured as 0 ms counts as 1', [0], [1]],
  ])('averages of %s', (_name, times, averages) => {
    let state = startRun(0, fixed(0));
    const seen = times.map((t) => (state = hitTarget(state, t, fixed(0))).averageMs);
    expect(seen).toEqual(averages);
    expect(state.hits).toBe(times.length);
    expect(state.hitsShown).toBe(times.length);
  });

  it('counts nothing after the time is up, nor before a run starts', () => {
    const state = hitsAt(1_000, [1_500]);
    expect(hitTarget(state, 21_000, fixed(0))).toBe(state);
    expect(hitTarget(AIM_START, 5, fixed(0))).toBe(AIM_START);
  });

  it('ends with one score whatever the ticks that follow', () => {
    let state = hitsAt(0, [300, 700]);
    const scores: Array<number | null> = [];
    for (const now of [0, 100, 19_950, 20_000, 20_100, 20_200]) {
      const result = tickRun(state, now);
      state = result.state;
      scores.push(result.submitScore);
    }
    expect(scores).toEqual([null, null, null, 2, null, null]);
    expect(state).toMatchObject({ running: false, submitted: true, secondsLeft: 0, hits: 2 });
  });

  it('counts the seconds left upwards', () => {
    const started = startRun(0, fixed(0));
    expect(tickRun(started, 1).state.secondsLeft).toBe(20);
    expect(tickRun(started, 19_001).state.secondsLeft).toBe(1);
  });

  it('a run without hits sends 0 and has no average', () => {
    const { state, submitScore } = tickRun(startRun(0, fixed(0)), 20_000);
    expect(submitScore).toBe(0);
    expect(state.averageMs).toBeNull();
  });
});
