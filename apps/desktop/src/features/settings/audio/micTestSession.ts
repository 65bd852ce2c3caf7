// The settings' microphone test: one button that starts and stops it. Opening the microphone takes
// a moment (and a permission prompt), so the test has a starting state in which further presses do
// nothing, and a test that is no longer wanted when the microphone answers is stopped at once.

export type MicTestPhase = 'idle' | 'starting' | 'running';

export interface MicTestOptions {
  deviceId?: string;
  aiKeyboardFilter: boolean;
}

export type StartMicTest = (onLevel: (level: number) => void, options: MicTestOptions) => Promise<() => void>;

export interface MicTestListener {
  phase(phase: MicTestPhase): void;
  level(level: number): void;
  /** The microphone could not be opened. */
  failed(): void;
}

export interface MicTestSession {
  /** Starts a test when none runs, stops the running one, and does nothing while one is starting. */
  toggle(options: MicTestOptions): void;
  /** Ends the test for good (the dialog closed): a running test stops, a starting one stops when it opens. */
  dispose(): void;
}

export function createMicTestSession(start: StartMicTest, listener: MicTestListener): MicTestSession {
  let phase: MicTestPhase = 'idle';
  let stop: (() => void) | null = null;
  let disposed = false;

  const enter = (next: MicTestPhase) => {
    phase = next;
    if (!disposed) listener.phase(next);
  };
  const stopQuietly = (stopFn: () => void) => {
    try {
      stopFn();
    } catch {
      // The tracks end with the page at the latest; a failing stop has nothing more to undo.
    }
  };

  const begin = async (options: MicTestOptions) => {
    enter('starting');
    let stopFn: () => void;
    try {
      stopFn = await start((level) => {
        if (phase === 'running' && !disposed) listener.level(level);
      }, options);
    } catch {
      if (disposed) return;
      enter('idle');
      listener.failed();
      return;
    }
    if (disposed) {
      stopQuietly(stopFn);
      return;
    }
    stop = stopFn;
    enter('running');
  };

  return {
    toggle(options) {
      if (disposed || phase === 'starting') return;
      if (phase === 'running') {
        const stopFn = stop;
        stop = null;
        if (stopFn) stopQuietly(stopFn);
        enter('idle');
        listener.level(0);
        return;
      }
      void begin(options);
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      const stopFn = stop;
      stop = null;
      if (stopFn) stopQuietly(stopFn);
    },
  };
}
