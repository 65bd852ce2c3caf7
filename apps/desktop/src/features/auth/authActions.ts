// What the sign-in screen does with the service, the stored session and the store. The screen's
// hooks keep its state; these keep the requests, so a test hands in a fake service and a store.

import type { ServiceEndpoints } from '../../api/endpoints';
import type { SavedAccount } from '../../api/client';
import type { AuthTokens } from '../../api/records';
import type { ClientStoreApi, ToastKind } from '../../store';
import { passThrough } from '../../lib/passThrough';

export interface AuthDeps {
  api: Pick<
    ServiceEndpoints,
    | 'checkUsername'
    | 'login'
    | 'register'
    | 'verifyEmail'
    | 'resendVerification'
    | 'forgotPassword'
    | 'resetPassword'
    | 'submitUserBanAppeal'
    | 'kvkkDocuments'
  >;
  store: ClientStoreApi;
  storeTokens(accessToken: string, refreshToken: string): void;
  /** Keeps the account among the saved ones for the quick switch. */
  saveAccount(account: SavedAccount): void;
}

export function createAuthActions({ api, store, storeTokens, saveAccount }: AuthDeps) {
  return {
    ...passThrough(api, [
      'checkUsername',
      'login',
      'register',
      'verifyEmail',
      'resendVerification',
      'forgotPassword',
      'resetPassword',
      'submitUserBanAppeal',
      'kvkkDocuments',
    ]),

    /** Stores the session and hands the user to the store; the shell takes over from there. */
    enterSession(answer: AuthTokens, remember: boolean): void {
      storeTokens(answer.access_token, answer.refresh_token);
      if (remember) {
        saveAccount({
          userId: answer.user.id,
          username: answer.user.username,
          displayName: answer.user.display_name,
          accessToken: answer.access_token,
          refreshToken: answer.refresh_token,
        });
      }
      store.getState().setUser(answer.user);
    },
    showToast: (kind: ToastKind, text: string) => store.getState().showToast(kind, text),
    showFailure: (error: unknown, fallback: string) => store.getState().showFailure(error, fallback),
  };
}

export type AuthActions = ReturnType<typeof createAuthActions>;
