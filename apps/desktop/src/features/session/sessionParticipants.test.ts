import { describe, expect, it } from 'vitest';
import { joinSession, leaveMediaRoomsWithin } from './sessionParticipants';

const never = () => new Promise<void>(() => undefined);
const atOnce = async () => undefined;

// Each case resolves only through the path it names: the other one never settles.
describe('leaving the rooms before the page ends', () => {
  it.each([
    ['a room that leaves is waited for, not the bound', atOnce, never],
    ['a room that never finishes leaving holds the end only until the bound', never, atOnce],
    ['a room that fails to leave does not stop the end', async () => Promise.reject(new Error('gone')), never],
  ])('%s', async (_name, leave, wait) => {
    const stop = joinSession({ leaveMediaRoom: leave });
    await expect(leaveMediaRoomsWithin(1000, wait)).resolves.toBeUndefined();
    stop();
  });
});
