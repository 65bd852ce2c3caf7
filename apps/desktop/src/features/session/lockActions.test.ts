import { describe, expect, it } from 'vitest';
import { makeStore, recordToasts } from '../../testing';
import { WRONG_PIN_TEXT, createLockActions } from './lockActions';

async function locked(pin: string, failCheck = false) {
  const first = makeStore();
  await first.state().setAppPin(pin);
  const { store, state } = makeStore(first.storage.snapshot());
  if (failCheck) store.setState({ unlockApp: () => Promise.reject(new Error('no digest here')) });
  return { store, state, toasts: recordToasts(store), actions: createLockActions({ store }) };
}

describe('unlocking the app', () => {
  it.each([
    ['the PIN itself', '4821', false, true],
    ['a wrong PIN', '4822', false, false],
    ['the PIN with a blank after it', '4821 ', false, false],
    ['a check that fails outright', '4821', true, false],
  ])('with %s', async (_name, typed, failCheck, unlocks) => {
    const { state, toasts, actions } = await locked('4821', failCheck);
    await expect(actions.unlock(typed)).resolves.toBe(unlocks);
    expect(toasts).toEqual(unlocks ? [] : [['error', WRONG_PIN_TEXT]]);
    if (!failCheck) expect(state().appLocked).toBe(!unlocks);
  });
});
