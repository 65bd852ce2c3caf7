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

/** Whether the entry still holds a session to switch to; a signed-out account keeps its chip only. */
export function hasSavedSession(account: SavedAccount): boolean {
  return account.accessToken !== '' && account.refreshToken !== '';
}

/**
 * Keeps the newest tokens of an account in its entry, where it stands in the list, so switching back
 * spends the refresh token the service holds now, not one it has since replaced. An account that has
 * no entry yet gets one at the front.
 */
export function rememberSavedSession(storage: Storage, account: SavedAccount): void {
  const accounts = readSavedAccounts(storage);
  const index = accounts.findIndex((entry) => entry.userId === account.userId);
  if (index < 0) {
    saveAccount(storage, account);
    return;
  }
  accounts[index] = { ...accounts[index], accessToken: account.accessToken, refreshToken: account.refreshToken };
  writeSavedAccounts(storage, accounts);
}

/** Drops a signed-out account's tokens from its entry; the entry itself stays for the next sign-in. */
export function forgetSavedSession(storage: Storage, userId: string): void {
  const accounts = readSavedAccounts(storage);
  if (!accounts.some((entry) => entry.userId === userId)) return;
  writeSavedAccounts(
    storage,
    accounts.map((entry) => (entry.userId === userId ? { ...entry, accessToken: '', refreshToken: '' } : entry)),
  );
}
