// The top of the interface: boots (splash, update check, restore), then shows the sign-in
// screen, the lock screen or the signed-in interface as the store's user and lock say.

import { useEffect, useState } from 'preact/hooks';
import { AuthScreen } from '../features/auth/AuthScreen';
import type { StagedUpdateMeta } from '../native/NativeBridge';
import { useClientStore } from '../store';
import { checkForUpdatesNow } from '../updates/updateEnvironment';
import { startAccountWork } from './accountWork';
import { INITIAL_SPLASH_TEXT, startBoot } from './bootRoutine';
import { LockScreen } from './LockScreen';
import { pageBootDeps } from './pageBoot';
import { startDesktopIntegration } from './pageDesktop';
import { SignedInLayout } from './SignedInLayout';
import { singleFlight } from '../lib/singleFlight';
import { Splash } from './Splash';
import { Toast } from './Toast';
import { UpdateBanner } from './UpdateBanner';
import { startLaterUpdateChecks } from './updateChecks';
import { useRootAttributes } from './useRootAttributes';

export function AppShell() {
  const [booting, setBooting] = useState(true);
  const [splashText, setSplashText] = useState(INITIAL_SPLASH_TEXT);
  const [banner, setBanner] = useState<StagedUpdateMeta | null>(null);
  const userId = useClientStore((state) => state.user?.id ?? null);
  const locked = useClientStore((state) => state.appLocked && Boolean(state.appPinHash));
  useRootAttributes();

  useEffect(() => {
    // The boot's check and the later ones share one runner, so F5 during boot adds no second check.
    const check = singleFlight(checkForUpdatesNow);
    const stopBoot = startBoot(pageBootDeps(check), {
      setSplashText,
      showUpdateBanner: setBanner,
      endBooting: () => setBooting(false),
    });
    const stopChecks = startLaterUpdateChecks(check, setBanner);
    const stopDesktop = startDesktopIntegration();
    return () => {
      stopBoot();
      stopChecks();
      stopDesktop();
    };
  }, []);

  useEffect(() => (userId === null ? undefined : startAccountWork(userId)), [userId]);

  if (booting) return <Splash text={splashText} />;
  // The gate's screen, the banner and the toast keep their places in the tree, so a toast raised
  // at sign-in is the same toast, with the same timer, after the screen changes.
  let screen;
  let bannerPlacement: 'sign-in' | 'signed-in' | null;
  if (userId === null) {
    screen = <AuthScreen />;
    bannerPlacement = 'sign-in';
  } else if (locked) {
    screen = <LockScreen />;
    bannerPlacement = null;
  } else {
    screen = <SignedInLayout />;
    bannerPlacement = 'signed-in';
  }
  return (
    <>
      {screen}
      {banner && bannerPlacement ? <UpdateBanner update={banner} placement={bannerPlacement} /> : null}
      <Toast />
    </>
  );
}
