import { describe, expect, it } from 'vitest';
import {
  SAVED_ACCOUNTS_KEY,
  forgetSavedSession,
  hasSavedSession,
  readSavedAccounts,
  rememberSavedSession,
  removeSavedAccount,
  saveAccount,
  type SavedAccount,
} from './savedAccounts';
import { MemoryStorage } from './testSupport';

function account(userId: string, suffix = ''): SavedAccount {
  return {
    userId,
    username: `user_${userId}`,
    displayName: `Oyuncu ${userId}${suffix}`,
    accessToken: `a-${userId}${suffix}`,
    refreshToken: `r-${userId}${suffix}`,
  };
}

function storageWith(...userIds: string[]) {
  const storage = new MemoryStorage();
  // Saved oldest first, so the list reads newest first.
  for (const userId of userIds) saveAccount(storage, account(userId));
  return storage;
}

const ids = (storage: Storage) => readSavedAccounts(storage).map((entry) => entry.userId);

describe('saved accounts', () => {
  it('keeps the five newest: a sixth distinct sign-in drops the oldest', () => {
    const storage = storageWith('1', '2', '3', '4', '5', '6');
    expect(ids(storage)).toEqual(['6', '5', '4', '3', '2']);
  });

  it('moves a user who signs in again to the front with the new tokens, without a duplicate', () => {
    const storage = storageWith('1', '2', '3');
    saveAccount(storage, account('1', '-again'));
    expect(ids(storage)).toEqual(['1', '3', '2']);
    expect(readSavedAccounts(storage)[0].accessToken).toBe('a-1-again');
  });

  it('removes every entry of a user and leaves the others in order', () => {
    const storage = storageWith('1', '2', '3');
    removeSavedAccount(storage, '2');
    removeSavedAccount(storage, 'missing');
    expect(ids(storage)).toEqual(['3', '1']);
  });

  it.each([
    ['absent', null],
    ['not JSON', '[{"userId":'],
    ['JSON that is not a list', '{"userId":"1"}'],
  ])('reads as empty when the stored text is %s', (_case, text) => {
    const storage = new MemoryStorage();
    if (text !== null) storage.setItem(SAVED_ACCOUNTS_KEY, text);
    expect(readSavedAccounts(storage)).toEqual([]);
  });

  it('skips damaged entries and keeps the good ones', () => {
    const storage = new MemoryStorage();
    storage.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify([null, { userId: 7 }, account('1'), 'x']));
    expect(readSavedAccounts(storage)).toEqual([account('1')]);
  });

  it('drops a signed-out account\'s tokens and keeps its chip where it was', () => {
    const storage = storageWith('1', '2', '3');
    forgetSavedSession(storage, '2');
    forgetSavedSession(storage, 'missing');
    expect(ids(storage)).toEqual(['3', '2', '1']);
    const entries = readSavedAccounts(storage);
    expect(entries.map(hasSavedSession)).toEqual([true, false, true]);
    expect(entries[1]).toEqual({ ...account('2'), accessToken: '', refreshToken: '' });
  });

  it('keeps an account\'s newest tokens in its entry without moving it, and adds an account that has none', () => {
    const storage = storageWith('1', '2', '3');
    rememberSavedSession(storage, account('1', '-renewed'));
    expect(ids(storage)).toEqual(['3', '2', '1']);
    expect(readSavedAccounts(storage)[2]).toEqual({ ...account('1'), accessToken: 'a-1-renewed', refreshToken: 'r-1-renewed' });
    rememberSavedSession(storage, account('9'));
    expect(ids(storage)).toEqual(['9', '3', '2', '1']);
  });
});
