import { useEffect, useState } from 'preact/hooks';
import { useSettingsActions } from './settingsContext';

export const TRAY_UNAVAILABLE_TEXT = 'Sistem tepsisi bulunamadı: pencere kapatılınca görev çubuğuna küçültülür.';

/**
 * True when the desktop host says the desktop shows no tray icons, so closing the window minimises
 * it instead of hiding it. Without the host, or while it has not answered, nothing is missing.
 */
export function useTrayMissing(): boolean {
  const { trayAvailable } = useSettingsActions();
  const [missing, setMissing] = useState(false);
  useEffect(() => {
    let live = true;
    trayAvailable().then(
      (available) => {
        if (live) setMissing(available === false);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [trayAvailable]);
  return missing;
}
