import { describe, expect, it, vi } from 'vitest';
import { quitForUpdate, UPDATE_START_FAILED_TEXT } from './updateQuit';

function world(apply: () => Promise<boolean>) {
  const steps: string[] = [];
  const deps = {
    leaveMediaRooms: vi.fn(async () => void steps.push('leave')),
    applyUpdateAndRestart: vi.fn(async () => {
      steps.push('apply');
      return apply();
    }),
    showFailure: vi.fn((_error: unknown, fallback: string) => void steps.push(`failure: ${fallback}`)),
  };
  return { deps, steps };
}

describe('quitForUpdate', () => {
  it.each([
    ['hands the install over', () => Promise.resolve(true), true, ['leave', 'apply']],
    ['finds nothing staged and says nothing', () => Promise.resolve(false), false, ['leave', 'apply']],
    ['cannot start the installer and says so', () => Promise.reject(new Error('spawn failed')), false, ['leave', 'apply', `failure: ${UPDATE_START_FAILED_TEXT}`]],
  ])('leaves the room first, then %s', async (_name, apply, answer, steps) => {
    const { deps, steps: taken } = world(apply);
    await expect(quitForUpdate(deps)).resolves.toBe(answer);
    expect(taken).toEqual(steps);
  });
});
