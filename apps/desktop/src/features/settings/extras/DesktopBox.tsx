import { useState } from 'preact/hooks';
import type { StagedUpdateMeta } from '../../../native/NativeBridge';
import { Button, TextInput } from '../../../ui';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import { SwitchRow } from '../SwitchRow';
import { TRAY_UNAVAILABLE_TEXT, useTrayMissing } from '../useTrayMissing';

/** Autostart, close-to-tray, the staged update, streamer mode, data saver and the app PIN. */
export function DesktopBox({ autostart, onAutostart, pendingUpdate }: { autostart: boolean; onAutostart: (on: boolean) => void; pendingUpdate: StagedUpdateMeta | null }) {
  const { applyPendingUpdate, changeAutostart, lockNow, saveAppPin, setCloseToTray } = useSettingsActions();
  const minimizeToTray = useSettingsStore((s) => s.minimizeToTray);
  const trayMissing = useTrayMissing();
  const streamerMode = useSettingsStore((s) => s.streamerMode);
  const dataSaverMode = useSettingsStore((s) => s.dataSaverMode);
  const pinStored = useSettingsStore((s) => Boolean(s.appPinHash));
  const patchClientPrefs = useSettingsStore((s) => s.patchClientPrefs);
  const [pin, setPin] = useState('');
  const [pinBusy, setPinBusy] = useState(false);
  const [autostartBusy, setAutostartBusy] = useState(false);

  // The switch shows the request at once, then what the host answered, or what it was before when
  // the host refused.
  const toggleAutostart = async (on: boolean) => {
    const before = autostart;
    setAutostartBusy(true);
    onAutostart(on);
    try {
      const answered = await changeAutostart(on);
      onAutostart(answered ?? before);
    } finally {
      setAutostartBusy(false);
    }
  };
  const savePin = async () => {
    if (pinBusy) return;
    setPinBusy(true);
    try {
      await saveAppPin(pin);
      setPin('');
    } finally {
      setPinBusy(false);
    }
  };
  const pinBlank = pin.trim() === '';

  return (
    <SettingsBox title="🚀 Başlangıç, Arka Plan, Yayıncı Modu & PIN Kilidi">
      <SwitchRow
        label="🚀 Bilgisayar Açıldığında Tomiza'yı Otomatik Başlat"
        checked={autostart}
        disabled={autostartBusy}
        onChange={(on) => void toggleAutostart(on)}
      />
      <SwitchRow
        label="📥 Pencere Kapatıldığında Arka Planda (Sistem Tepsisinde) Açık Tut"
        checked={minimizeToTray}
        onChange={(on) => void setCloseToTray(on)}
        hint={trayMissing ? TRAY_UNAVAILABLE_TEXT : undefined}
      />
      {pendingUpdate ? (
        <div class="my-2 rounded-xl border border-live/40 bg-live-soft p-3" data-part="settings-update">
          <p class="text-sm font-bold text-live">🚀 Yeni Sürüm Hazır: v{pendingUpdate.version}</p>
          {pendingUpdate.announcement ? <p class="mt-0.5 text-xs text-ink-muted">{pendingUpdate.announcement}</p> : null}
          <Button size="sm" variant="success" class="mt-2" onClick={applyPendingUpdate}>
            Yeniden Başlat & Güncelle
          </Button>
        </div>
      ) : null}
      <SwitchRow
        label="🎥 Yayıncı Modu (OBS açıkken e-posta, davet ve bildirimleri gizle)"
        checked={streamerMode}
        onChange={(on) => patchClientPrefs({ streamerMode: on })}
      />
      <SwitchRow
        label="📶 Veri Tasarrufu Modu (Büyük fotoğraf/videoları tıklamadan indirme)"
        checked={dataSaverMode}
        onChange={(on) => patchClientPrefs({ dataSaverMode: on })}
      />
      <div class="mt-2 flex flex-wrap items-center gap-2 border-t border-line pt-3">
        <div class="w-72 max-w-full">
          <TextInput
            type="password"
            maxLength={6}
            autoComplete="off"
            aria-label="Uygulama PIN Kilidi"
            value={pin}
            placeholder={pinStored ? 'PIN Aktif (Yeni 4 haneli PIN)' : '4 haneli Uygulama PIN Kilidi belirle'}
            onValue={setPin}
          />
        </div>
        <Button variant={pinBlank ? 'secondary' : 'primary'} disabled={pinBusy} onClick={savePin}>
          {pinBusy ? 'Kaydediliyor...' : pinBlank ? 'PIN Kaldır' : 'PIN Kaydet'}
        </Button>
        {pinStored ? <Button onClick={lockNow}>Şimdi Kilitle</Button> : null}
      </div>
    </SettingsBox>
  );
}
