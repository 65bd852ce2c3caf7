// Ending a session and switching between saved accounts. Both let go of everything the previous
// account had running (a ringing call, the media room, push-to-talk in the host) so nothing of it
// outlives the account.

import type { UserRecord } from '../api/records';
import type { ToastKind } from '../store';

export interface SessionDeps {
  logout(): Promise<unknown>;
  leaveMediaRoom(): Promise<void>;
  clearCallOverlays(): void;
  stopRinging(): void;
  /** The host's push-to-talk state as the store knows it. */
  pushToTalk(): { enabled: boolean; keyName: string };
  configurePtt(enabled: boolean, keyName: string): Promise<unknown>;
  disconnectGateway(): void;
  readTokens(): { accessToken: string | null; refreshToken: string | null };
  storeTokens(accessToken: string, refreshToken: string): void;
  clearTokens(): void;
  resetAll(): void;
  getMe(): Promise<UserRecord>;
  /** Drops the previous account's conversations, messages and open conversation. */
  clearAccountData(): void;
  setUser(user: UserRecord): void;
  closeModal(): void;
  showToast(kind: ToastKind, text: string): void;
  failureText(error: unknown, fallback: string): string;
}

export const SWITCH_FAILED_TEXT = 'Hesaba geçilemedi.';

/** A call of the previous account must not keep ringing or stay answerable under the next one. */
function dropCalls(deps: SessionDeps): void {
  deps.stopRinging();
  deps.clearCallOverlays();
}

/** Without a signed-in account the host must not keep watching the push-to-talk key. */
function releasePushToTalk(deps: SessionDeps): void {
  const ptt = deps.pushToTalk();
  if (ptt.enabled) void deps.configurePtt(false, ptt.keyName).catch(() => undefined);
}

/**
 * The end of a session. The settings' sign-out and account deletion tell the service first and
 * wait for the media room; a session the service has already ended does neither.
 */
export async function endSession(deps: SessionDeps, options: { logout: boolean; waitForRoom: boolean }): Promise<void> {
  if (options.logout) {
    try {
      await deps.logout();
    } catch {
      // Signing out locally does not depend on the service hearing of it.
    }
  }
  dropCalls(deps);
  releasePushToTalk(deps);
  const leaving = deps.leaveMediaRoom().catch(() => undefined);
  if (options.waitForRoom) await leaving;
  deps.disconnectGateway();
  deps.clearTokens();
  deps.resetAll();
}

export const signOut = (deps: SessionDeps) => endSession(deps, { logout: true, waitForRoom: true });

/**
 * Switches to a saved account. The previous account is let go only once the chosen one has
 * answered; if it does not, the previous tokens come back and the user stays where they were.
 */
export async function switchAccount(
  deps: SessionDeps,
  account: { accessToken: string; refreshToken: string },
): Promise<boolean> {
  const previous = deps.readTokens();
  deps.storeTokens(account.accessToken, account.refreshToken);
  let user: UserRecord;
  try {
    user = await deps.getMe();
  } catch (error) {
    if (previous.accessToken !== null && previous.refreshToken !== null) {
      deps.storeTokens(previous.accessToken, previous.refreshToken);
    } else {
      deps.clearTokens();
    }
    deps.showToast('error', deps.failureText(error, SWITCH_FAILED_TEXT));
    return false;
  }
  dropCalls(deps);
  await deps.leaveMediaRoom().catch(() => undefined);
  deps.clearAccountData();
  deps.setUser(user);
  deps.closeModal();
  deps.showToast('success', `@${user.username} hesabına geçildi!`);
  return true;
}
