// Ending a session and switching between saved accounts. Both let go of everything the previous
// account had running (a ringing call, the media room, push-to-talk in the host) so nothing of it
// outlives the account.

import { hasSavedSession, type SavedAccount } from '../../api/savedAccounts';
import type { RecordId, UserRecord } from '../../api/records';
import type { ToastKind } from '../../store';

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
  /** The signed-in account, read before anything of it is let go. */
  currentUser(): Pick<UserRecord, 'id' | 'username' | 'display_name'> | null;
  /** Stores an account's newest tokens in its saved entry (making one when it has none). */
  rememberSavedSession(account: SavedAccount): void;
  /** Empties a signed-out account's tokens in its saved entry; the entry stays. */
  forgetSavedSession(userId: string): void;
  /** Starts the next sign-in screen with this user name in its field. */
  askToSignIn(username: string, reason: string): void;
  /** Whether the service refused the tokens themselves, as opposed to not answering. */
  isRefusal(error: unknown): boolean;
  /** Stops following the account's place, kept as it is, before its data is dropped. */
  releasePlace(userId: RecordId): void;
  /** Drops the previous account's conversations, messages and open conversation. */
  clearAccountData(): void;
  setUser(user: UserRecord): void;
  closeModal(): void;
  showToast(kind: ToastKind, text: string): void;
  /** An error toast of the failure's words: the service's own message when it sent one, else `fallback`. */
  showFailure(error: unknown, fallback: string): void;
  /** Empties the account's kept place and composer drafts. */
  forgetPlace(userId: RecordId): void;
}

export const SWITCH_FAILED_TEXT = 'Hesaba geçilemedi.';

/** Why the sign-in screen shows after choosing a saved account: its session is over. */
export const switchSignInText = (username: string) => `@${username} hesabının oturumu sona ermiş. Devam etmek için şifreni gir.`;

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

export interface EndOptions {
  logout: boolean;
  waitForRoom: boolean;
  /**
   * Keeps where the user was and what they typed for their next sign-in: the service ended the
   * session, the user did not choose to leave.
   */
  keepPlace?: boolean;
}

/**
 * The end of a session. The settings' sign-out and account deletion tell the service first and
 * wait for the media room; a session the service has already ended does neither.
 */
export async function endSession(deps: SessionDeps, options: EndOptions): Promise<void> {
  const user = deps.currentUser();
  // The session is over on the service's side (or about to be): its tokens are no use to a later
  // switch, and holding them would only make the switch fail.
  if (user) deps.forgetSavedSession(user.id);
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
  if (!options.keepPlace && user) deps.forgetPlace(user.id);
  deps.resetAll();
}

/** Account switches waiting for the chosen account's answer. */
let switchesRunning = 0;

export const SESSION_EXPIRED_TEXT = 'Oturumunun süresi doldu. Devam etmek için yeniden giriş yap.';

/**
 * The service refused to renew the session (it expired, or it was revoked after its refresh token
 * was spent elsewhere): the user is signed out here at once and the sign-in screen says why, with
 * their user name filled in. Their place and drafts wait for the next sign-in.
 */
export async function endLostSession(deps: SessionDeps): Promise<void> {
  const user = deps.currentUser();
  // A switch tries another account's saved tokens while this one is still signed in: their refusal
  // is the switch's to handle, and the signed-in session is not the one that ended.
  if (!user || switchesRunning > 0) return;
  deps.askToSignIn(user.username, SESSION_EXPIRED_TEXT);
  await endSession(deps, { logout: false, waitForRoom: false, keepPlace: true });
  deps.showToast('error', SESSION_EXPIRED_TEXT);
}

/** The signed-in account's tokens go back into its saved entry, so a later switch finds them live. */
function keepCurrentSession(deps: SessionDeps, tokens: { accessToken: string | null; refreshToken: string | null }): void {
  const user = deps.currentUser();
  if (!user || tokens.accessToken === null || tokens.refreshToken === null) return;
  deps.rememberSavedSession({
    userId: user.id,
    username: user.username,
    displayName: user.display_name,
    accessToken: tokens.accessToken,
    refreshToken: tokens.refreshToken,
  });
}

/**
 * The chosen account has no session to switch to: the current one is put aside unrevoked (its
 * tokens kept in its saved entry) and the sign-in screen asks for the chosen account's password.
 */
async function setAsideForSignIn(deps: SessionDeps, tokens: { accessToken: string | null; refreshToken: string | null }, username: string): Promise<void> {
  keepCurrentSession(deps, tokens);
  dropCalls(deps);
  releasePushToTalk(deps);
  await deps.leaveMediaRoom().catch(() => undefined);
  deps.disconnectGateway();
  deps.clearTokens();
  deps.askToSignIn(username, switchSignInText(username));
  deps.resetAll();
}

export const signOut = (deps: SessionDeps) => endSession(deps, { logout: true, waitForRoom: true });


/**
 * Switches to a saved account. The previous account is let go only once the chosen one has
 * answered, and its tokens stay in its saved entry for the way back. An entry without a session,
 * or whose tokens the service refuses even after their renewal, leads to the sign-in screen with
 * its user name filled in; an unreachable service brings the previous tokens back and the user
 * stays where they were.
 */
export async function switchAccount(deps: SessionDeps, account: SavedAccount): Promise<boolean> {
  // Known to run from start to end: the service client tells of the chosen tokens' refusal once the
  // switch has handled it, which may be while it still lets the previous account go.
  switchesRunning += 1;
  try {
    return await switchTo(deps, account);
  } finally {
    switchesRunning -= 1;
  }
}

async function switchTo(deps: SessionDeps, account: SavedAccount): Promise<boolean> {
  const previous = deps.readTokens();
  if (!hasSavedSession(account)) {
    await setAsideForSignIn(deps, previous, account.username);
    return false;
  }
  deps.storeTokens(account.accessToken, account.refreshToken);
  let user: UserRecord;
  try {
    user = await deps.getMe();
  } catch (error) {
    if (deps.isRefusal(error)) {
      deps.forgetSavedSession(account.userId);
      await setAsideForSignIn(deps, previous, account.username);
      return false;
    }
    if (previous.accessToken !== null && previous.refreshToken !== null) {
      deps.storeTokens(previous.accessToken, previous.refreshToken);
    } else {
      deps.clearTokens();
    }
    deps.showFailure(error, SWITCH_FAILED_TEXT);
    return false;
  }
  keepCurrentSession(deps, previous);
  // Asking who the tokens belong to may have renewed them: the entry keeps the pair now stored.
  const chosen = deps.readTokens();
  if (chosen.accessToken !== null && chosen.refreshToken !== null) {
    deps.rememberSavedSession({ userId: user.id, username: user.username, displayName: user.display_name, accessToken: chosen.accessToken, refreshToken: chosen.refreshToken });
  }
  dropCalls(deps);
  await deps.leaveMediaRoom().catch(() => undefined);
  // The way back to this account leads to where the user is now, not to the emptied store.
  const leaving = deps.currentUser();
  if (leaving) deps.releasePlace(leaving.id);
  deps.clearAccountData();
  deps.setUser(user);
  deps.closeModal();
  deps.showToast('success', `@${user.username} hesabına geçildi!`);
  return true;
}
