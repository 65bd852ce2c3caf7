// The sign-in screen's background work: the KVKK texts, the user-name check and the resend
// cooldown. Each timer and request is dropped with the screen or when its input changes.

import { useEffect, useState } from 'preact/hooks';
import { useAuthActions } from './authContext';
import { DEFAULT_KVKK_TEXTS, readKvkkTexts, type AuthState, type KvkkTexts, type PatchAuthState } from './authState';

export const USERNAME_CHECK_DELAY_MS = 400;
const USERNAME_MIN_LENGTH = 3;

/** Fetched once per shown screen; any failure keeps the built-in texts. */
export function useKvkkTexts(): KvkkTexts {
  const actions = useAuthActions();
  const [texts, setTexts] = useState(DEFAULT_KVKK_TEXTS);
  useEffect(() => {
    let shown = true;
    actions
      .kvkkDocuments()
      .then((answer) => shown && setTexts(readKvkkTexts(answer)))
      .catch(() => undefined);
    return () => {
      shown = false;
    };
  }, [actions]);
  return texts;
}

/** Asks the service about the user name 400 ms after the last change, in registration only. */
export function useUsernameCheck(mode: AuthState['mode'], username: string, patch: PatchAuthState): void {
  const actions = useAuthActions();
  useEffect(() => {
    if (mode !== 'register') return undefined;
    const name = username.trim();
    if (Array.from(name).length < USERNAME_MIN_LENGTH) {
      patch({ availability: null });
      return undefined;
    }
    // An answer overtaken by a newer change is dropped: it would describe a name no longer typed.
    let current = true;
    const timer = setTimeout(() => {
      actions
        .checkUsername(name)
        .then((answer) => current && patch({ availability: { available: answer.available === true, reason: answer.reason ?? '' } }))
        .catch(() => current && patch({ availability: null }));
    }, USERNAME_CHECK_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [mode, username, patch, actions]);
}

/** Counts the resend cooldown down by one each second until 0. */
export function useCooldownTick(seconds: number, patch: PatchAuthState): void {
  useEffect(() => {
    if (seconds <= 0) return undefined;
    const timer = setTimeout(() => patch((s) => ({ resendCooldown: Math.max(0, s.resendCooldown - 1) })), 1_000);
    return () => clearTimeout(timer);
  }, [seconds, patch]);
}
