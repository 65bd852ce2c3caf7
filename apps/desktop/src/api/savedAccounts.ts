// The accounts remembered for quick switching, newest first.
import { STORAGE_KEYS } from '../lib/storageKeys';

export interface SavedAccount {
  userId: string;
  username: string;
  displayName: string;
  accessToken: string;
  refreshToken: string;
}

export const SAVED_ACCOUNTS_KEY = STORAGE_KEYS.savedAccounts;
export const MAX_SAVED_ACCOUNTS = 5;

function isSavedAccount(value: unknown): value is SavedAccount {
  if (typeof value !== 'object' || value === null) return false;
  const entry = value as Record<string, unknown>;
  return (['userId', 'username', 'displayName', 'accessToken', 'refreshToken'] as const).every(
    (key) => typeof entry[key] === 'string',
  );
}

/** The stored list; anything unreadable reads as empty so a damaged entry never blocks sign-in. */
export function readSavedAccounts(storage: Storage): SavedAccount[] {
  const text = storage.getItem(SAVED_ACCOUNTS_KEY);
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.filter(isSavedAccount) : [];
  } catch {
    return [];
  }
}

function writeSavedAccounts(storage: Storage, accounts: SavedAccount[]): void {
  storage.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify(accounts));
}

/** Puts the account first, replacing an older entry of the same user, and keeps the newest five. */
export function saveAccount(storage: Storage, account: SavedAccount): void {
  const others = readSavedAccounts(storage).filter((entry) => entry.userId !== account.userId);
  writeSavedAccounts(storage, [account, ...others].slice(0, MAX_SAVED_ACCOUNTS));
}

export function removeSavedAccount(storage: Storage, userId: string): void {
  writeSavedAccounts(
    storage,
    readSavedAccounts(storage).filter((entry) => entry.userId !== userId),
  );
}
