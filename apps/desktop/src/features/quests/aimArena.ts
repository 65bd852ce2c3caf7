// The reflex game's rules as pure steps over its state, driven by a monotonic clock (ms) and a
// random source, so a run can be replayed exactly in tests.

export const AIM_RUN_MS = 20_000;
export const AIM_TICK_MS = 100;

export interface AimArenaState {
  running: boolean;
  secondsLeft: number;
  hitsShown: number;
  x: number;
  y: number;
  lastPlacedAt: number;
  /** Rounded running average of the reactions in ms; none before the first hit. */
  averageMs: number | null;
  endsAt: number;
  hits: number;
  submitted: boolean;
}

export type RandomSource = () => number;

export const AIM_START: AimArenaState = {
  running: false,
  secondsLeft: 20,
  hitsShown: 0,
  x: 50,
  y: 50,
  lastPlacedAt: 0,
  averageMs: null,
  endsAt: 0,
  hits: 0,
  submitted: false,
};

// A run's first target keeps a wider margin from the edges than the ones after a hit.
const FIRST_TARGET = { x0: 15, xSpan: 70, y0: 18, ySpan: 64 };
const NEXT_TARGET = { x0: 12, xSpan: 76, y0: 16, ySpan: 68 };

function place(area: typeof FIRST_TARGET, random: RandomSource) {
  return { x: area.x0 + Math.floor(area.xSpan * random()), y: area.y0 + Math.floor(area.ySpan * random()) };
}

export function startRun(now: number, random: RandomSource): AimArenaState {
  return {
    ...AIM_START,
    ...place(FIRST_TARGET, random),
    endsAt: now + AIM_RUN_MS,
    lastPlacedAt: now,
    running: true,
  };
}

/**
 * One clock tick. When the time is up the run stops and, the first time only, names the score to
 * send; every later tick of the same run sends nothing.
 */
export function tickRun(state: AimArenaState, now: number): { state: AimArenaState; submitScore: number | null } {
  if (!state.running) return { state, submitScore: null };
  const remaining = state.endsAt - now;
  const secondsLeft = Math.max(0, Math.ceil(remaining / 1000));
  if (remaining > 0 || state.submitted) return { state: { ...state, secondsLeft }, submitScore: null };
  return { state: { ...state, secondsLeft, running: false, submitted: true }, submitScore: state.hits };
}

/** A press on the target; presses after the time is up, before the ending tick, count nothing. */
export function hitTarget(state: AimArenaState, now: number, random: RandomSource): AimArenaState {
  if (!state.running || now >= state.endsAt) return state;
  const reaction = Math.max(1, Math.round(now - state.lastPlacedAt));
  // Each new reaction weighs half: not a mean over the whole run.
  const averageMs = state.averageMs === null ? reaction : Math.round((state.averageMs + reaction) / 2);
  const hits = state.hits + 1;
  return { ...state, ...place(NEXT_TARGET, random), averageMs, hits, hitsShown: hits, lastPlacedAt: now };
}
