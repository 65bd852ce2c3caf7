// The top of the interface: boots (splash, update check, restore), then shows the sign-in
// screen, the lock screen or the signed-in interface as the store's user and lock say. The
// signed-in interface and the desktop integration are a script of their own (signedInApp.ts),
// loaded once the first screen is painted, or at once when there is a session to restore.

import { useEffect, useLayoutEffect, useState } from 'preact/hooks';
import { AuthScreen } from '../features/auth/AuthScreen';
// The lock screen alone, not the session area's index: the first script stays small.
import { LockScreen } from '../features/session/LockScreen';
import { quitPageForUpdate } from '../features/session';
import type { StagedUpdateMeta } from '../native/NativeBridge';
import { clientStore, useClientStore } from '../store';
import { recoverFocus } from '../ui';
import { checkForUpdatesNow } from '../updates/updateEnvironment';
import { Backdrop } from './Backdrop';
import { INITIAL_SPLASH_TEXT, startBoot } from './bootRoutine';
import { hasStoredSession, loadSignedInApp, whenIdle } from './loadSignedInApp';
import { pageBootDeps } from './pageBoot';
import type { SignedInApp } from './signedInApp';
import { singleFlight } from '../lib/singleFlight';
import { Splash } from './Splash';
import { Toast } from './Toast';
import { UpdateBanner } from './UpdateBanner';
import { startLaterUpdateChecks } from './updateChecks';
import { useRootAttributes } from './useRootAttributes';
import { listenForZoom } from './zoomKeys';

// A false answer (nothing sound staged) leaves the banner as it is.
const installUpdate = () => void quitPageForUpdate();

export function AppShell() {
  const [booting, setBooting] = useState(true);
  const [splashText, setSplashText] = useState(INITIAL_SPLASH_TEXT);
  const [splashRetry, setSplashRetry] = useState<(() => void) | null>(null);
  const [banner, setBanner] = useState<StagedUpdateMeta | null>(null);
  // The version whose offer the user closed; it stays closed for this session.
  const [closedVersion, setClosedVersion] = useState<string | null>(null);
  const userId = useClientStore((state) => state.user?.id ?? null);
  const locked = useClientStore((state) => state.appLocked && Boolean(state.appPinHash));
  const [signedInApp, setSignedInApp] = useState<SignedInApp | null>(null);
  useRootAttributes();
  useEffect(
    () =>
      listenForZoom(
        window,
        () => clientStore.getState().uiZoomPercent,
        (percent) => clientStore.getState().patchClientPrefs({ uiZoomPercent: percent }),
      ),
    [],
  );

  // Started before the splash is first painted, not after: the update check's requests and the
  // host's answers then overlap the drawing of the first frame instead of following it.
  useLayoutEffect(() => {
    // The boot's check and the later ones share one runner, so F5 during boot adds no second check.
    const check = singleFlight(checkForUpdatesNow);
    const stopBoot = startBoot(pageBootDeps(check), {
      setSplashText,
      offerRetry: (retryNow) => setSplashRetry(() => retryNow),
      showUpdateBanner: setBanner,
      endBooting: () => setBooting(false),
    });
    const stopChecks = startLaterUpdateChecks(check, setBanner);
    return () => {
      stopBoot();
      stopChecks();
    };
  }, []);

  // A signed-in user, or a session about to be restored, needs the signed-in part now; otherwise
  // it loads in the first idle moment after the sign-in screen is painted.
  const neededNow = userId !== null || (booting && hasStoredSession());
  const wanted = neededNow || !booting;
  useEffect(() => {
    if (signedInApp || !wanted) return undefined;
    let live = true;
    const load = () =>
      void loadSignedInApp().then(
        (app) => live && setSignedInApp(() => app),
        () => undefined,
      );
    if (neededNow) {
      load();
      return () => void (live = false);
    }
    const cancel = whenIdle(load);
    return () => {
      live = false;
      cancel();
    };
  }, [signedInApp, wanted, neededNow]);

  useEffect(() => signedInApp?.startDesktopIntegration(), [signedInApp]);
  useEffect(() => (userId === null || !signedInApp ? undefined : signedInApp.startAccountWork(userId)), [userId, signedInApp]);

  // The backdrop, the gate's screen, the banner and the toast keep their places in the tree: the
  // backdrop stays the same element from the splash to the sign-in and lock screens, and a toast
  // raised at sign-in is the same toast, with the same timer, after the screen changes.
  const offered = banner && banner.version !== closedVersion ? banner : null;
  const bannerIn = (placement: 'sign-in' | 'signed-in') =>
    offered ? <UpdateBanner key="banner" update={offered} placement={placement} onInstall={installUpdate} onClose={() => closeBanner(offered.version)} /> : null;
  const closeBanner = (version: string) => {
    setClosedVersion(version);
    // The close button goes with the banner: the focus moves on to what lies beside it.
    requestAnimationFrame(() => recoverFocus(() => document.querySelector<HTMLElement>('[data-part="voice-dock"] button, [data-screen="auth"] input')));
  };
  let screen;
  let bannerPlacement: 'sign-in' | null = null;
  if (booting) {
    screen = <Splash text={splashText} onRetry={splashRetry} />;
  } else if (userId === null) {
    screen = <AuthScreen />;
    bannerPlacement = 'sign-in';
  } else if (locked) {
    screen = <LockScreen />;
  } else {
    // The page background alone for the moment the signed-in part may still be loading.
    // The layout gives the banner its own room at the sidebar's foot.
    screen = signedInApp ? <signedInApp.SignedInLayout updateBanner={bannerIn('signed-in')} /> : <div class="h-full w-full" />;
  }
  const backdrop = booting || userId === null || locked;
  return (
    <>
      {backdrop ? <Backdrop key="backdrop" /> : null}
      {screen}
      {bannerPlacement ? bannerIn(bannerPlacement) : null}
      {booting ? null : <Toast key="toast" />}
    </>
  );
}
