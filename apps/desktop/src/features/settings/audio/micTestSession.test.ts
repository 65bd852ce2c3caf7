import { describe, expect, it, vi } from 'vitest';
import { createMicTestSession, type MicTestPhase, type StartMicTest } from './micTestSession';

/** A microphone that answers when the test says so. */
function slowMicrophone() {
  const stops: ReturnType<typeof vi.fn>[] = [];
  let answer: { resolve: () => void; reject: (error: Error) => void } | null = null;
  let report: (level: number) => void = () => undefined;
  const start = vi.fn<StartMicTest>((onLevel) => {
    report = onLevel;
    return new Promise((resolve, reject) => {
      const stop = vi.fn();
      stops.push(stop);
      answer = { resolve: () => resolve(stop), reject };
    });
  });
  return {
    start,
    stops,
    open: async () => {
      answer?.resolve();
      await Promise.resolve();
      await Promise.resolve();
    },
    refuse: async () => {
      answer?.reject(new DOMException('denied', 'NotAllowedError'));
      await Promise.resolve();
      await Promise.resolve();
    },
    report: (level: number) => report(level),
  };
}

function session() {
  const mic = slowMicrophone();
  const phases: MicTestPhase[] = [];
  const levels: number[] = [];
  const failed = vi.fn();
  const test = createMicTestSession(mic.start, { phase: (p) => phases.push(p), level: (l) => levels.push(l), failed });
  return { mic, test, phases, levels, failed };
}

const options = { aiKeyboardFilter: true, deviceId: 'mic-2' };

describe('microphone test', () => {
  it('starts, reports levels, and stops on the second press', async () => {
    const { mic, test, phases, levels } = session();
    test.toggle(options);
    expect(mic.start).toHaveBeenCalledWith(expect.any(Function), options);
    await mic.open();
    mic.report(42);
    test.toggle(options);
    mic.report(80);
    expect(phases).toEqual(['starting', 'running', 'idle']);
    expect(levels).toEqual([42, 0]);
    expect(mic.stops[0]).toHaveBeenCalledTimes(1);
  });

  it('ignores presses while the microphone has not answered yet', async () => {
    const { mic, test, phases } = session();
    test.toggle(options);
    test.toggle(options);
    test.toggle(options);
    expect(mic.start).toHaveBeenCalledTimes(1);
    await mic.open();
    expect(phases).toEqual(['starting', 'running']);
  });

  it.each([
    ['running', true],
    ['starting', false],
  ])('closes the microphone when the dialog closes while %s', async (_phase, openFirst) => {
    const { mic, test, phases } = session();
    test.toggle(options);
    if (openFirst) await mic.open();
    test.dispose();
    if (!openFirst) await mic.open();
    expect(mic.stops[0]).toHaveBeenCalledTimes(1);
    expect(phases.at(-1)).toBe(openFirst ? 'running' : 'starting');
  });

  it('reports a refused microphone and can start again', async () => {
    const { mic, test, phases, failed } = session();
    test.toggle(options);
    await mic.refuse();
    expect(failed).toHaveBeenCalledTimes(1);
    expect(phases).toEqual(['starting', 'idle']);
    test.toggle(options);
    expect(mic.start).toHaveBeenCalledTimes(2);
  });

  it('reports nothing for a refusal that arrives after the dialog closed', async () => {
    const { mic, test, failed } = session();
    test.toggle(options);
    test.dispose();
    await mic.refuse();
    expect(failed).not.toHaveBeenCalled();
  });
});
