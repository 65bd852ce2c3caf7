import { useState } from 'preact/hooks';
import KeyRound from 'lucide-react/icons/key-round';
import { Button } from '../../../ui';
import { useSettingsActions } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import type { DeviceKeyBundle } from './deviceKeys';

export function DeviceKeyBox({ bundle, onBundle }: { bundle: DeviceKeyBundle | null; onBundle: (bundle: DeviceKeyBundle) => void }) {
  const { renewDeviceKeys } = useSettingsActions();
  const [working, setWorking] = useState(false);
  const renew = async () => {
    if (working) return;
    setWorking(true);
    try {
      const created = await renewDeviceKeys();
      if (created) onBundle(created);
    } finally {
      setWorking(false);
    }
  };
  return (
    <SettingsBox title="Cihaz Güvenlik Anahtarı" icon={<KeyRound size={16} />}>
      {bundle ? (
        <p class="font-mono text-sm font-semibold text-live" data-part="key-fingerprint">
          Parmak İzi: {bundle.safety_fingerprint}
        </p>
      ) : (
        <p class="text-xs text-ink-muted">Bu cihaz için uçtan uca güvenlik anahtarı oluşturabilirsiniz.</p>
      )}
      <div class="mt-3">
        <Button size="sm" disabled={working} onClick={renew}>
          {bundle ? 'Anahtarı Yenile' : 'Güvenlik Anahtarı Oluştur'}
        </Button>
      </div>
    </SettingsBox>
  );
}
