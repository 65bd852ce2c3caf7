// Sign-out and the account switch wired to the page's single instances.

import { clearTokens, forgetSavedSession, keepPendingLogout, readTokens, rememberSavedSession, storeTokens, type SavedAccount } from '../../api/client';
import { answeredByService, isApiError } from '../../api/apiError';
import { setSignInHint } from '../auth';
import { serviceEndpoints } from '../../api/endpoints';
import { gatewayClient } from '../../gateway';
import { toneSynth } from '../../media/ToneSynth';
import { applyUpdateAndRestart, configurePtt } from '../../native/NativeBridge';
import { clientStore } from '../../store';
import { endLostSession, endSession, switchAccount, type SessionDeps } from './sessionEnd';
import { clearCallOverlays, leaveMediaRooms, leaveMediaRoomsWithin } from './sessionParticipants';
import { quitForUpdate } from './updateQuit';
import { createPlaceKeeper } from './placeKeeper';

const store = () => clientStore.getState();

function sessionStorageOrNull(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

/** The open place and the drafts, following the account across a reload of the page or a new sign-in. */
export const placeKeeper = createPlaceKeeper({
  storage: sessionStorageOrNull,
  state: () => clientStore.getState(),
  subscribe: (listener) => clientStore.subscribe(listener),
});

export const pageSessionDeps: SessionDeps = {
  // A sign-out the service did not hear of is sent later, so the session cannot outlive it there.
  logout: () =>
    serviceEndpoints.logout().catch((error: unknown) => {
      const { accessToken, refreshToken } = readTokens();
      if (!(isApiError(error) && answeredByService(error.status)) && accessToken) keepPendingLogout({ accessToken, refreshToken });
      throw error;
    }),
  leaveMediaRoom: leaveMediaRooms,
  clearCallOverlays,
  stopRinging: () => toneSynth.stopRingtone(),
  pushToTalk: () => ({ enabled: store().voice.pttEnabled, keyName: store().voice.pttKey }),
  configurePtt,
  disconnectGateway: () => gatewayClient.disconnect(),
  readTokens,
  storeTokens,
  clearTokens,
  resetAll: () => store().resetAll(),
  getMe: () => serviceEndpoints.getMe(),
  currentUser: () => store().user,
  rememberSavedSession,
  forgetSavedSession,
  askToSignIn: setSignInHint,
  // Refused tokens answer 401 (after their renewal failed too) or 403; anything else is the service
  // not answering, which says nothing about the account.
  isRefusal: (error) => isApiError(error) && (error.status === 401 || error.status === 403),
  releasePlace: (userId) => placeKeeper.release(userId),
  clearAccountData: () => {
    const { setActiveConversation, setConversations, setMessages, messagesByConv } = store();
    setActiveConversation(null, null);
    setConversations([]);
    for (const conversationId of Object.keys(messagesByConv)) setMessages(conversationId, []);
  },
  setUser: (user) => store().setUser(user),
  closeModal: () => store().setModal(null),
  showToast: (kind, text) => store().showToast(kind, text),
  showFailure: (error, fallback) => store().showFailure(error, fallback),
  forgetPlace: (userId) => placeKeeper.forget(userId),
};

/** The settings' sign-out. */
export const signOutOfPage = () => endSession(pageSessionDeps, { logout: true, waitForRoom: true });

/** The account is gone: there is no session left to sign out of. */
export const endDeletedAccountSession = () => endSession(pageSessionDeps, { logout: false, waitForRoom: true });

/** A session the service ended ("session.terminated"): nothing to tell it, nothing to wait for. */
export const dropEndedSession = () => endSession(pageSessionDeps, { logout: false, waitForRoom: false, keepPlace: true });

/** The service would not renew the session: signed out here, with words on the sign-in screen. */
export const dropLostSession = () => endLostSession(pageSessionDeps);

export const switchToSavedAccount = (account: SavedAccount) => switchAccount(pageSessionDeps, account);

/** Leaves the voice room, then hands the staged update to the host, which ends the page. */
export const quitPageForUpdate = () =>
  quitForUpdate({
    leaveMediaRooms: () => leaveMediaRoomsWithin(),
    applyUpdateAndRestart,
    showFailure: (error, fallback) => store().showFailure(error, fallback),
  });
