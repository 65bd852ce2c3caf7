import { useState } from 'preact/hooks';
import Globe from 'lucide-react/icons/globe';
import { Button, TextInput } from '../../../ui';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import { LOCAL_API_BASE } from './serviceAddress';

/** The service address with its test, and the live system, memory and latency line. */
export function ServerAddressBox({ initialAddress }: { initialAddress: string }) {
  const { testServiceAddress } = useSettingsActions();
  const [address, setAddress] = useState(initialAddress);
  const [testing, setTesting] = useState(false);
  const osName = useSettingsStore((s) => s.osName);
  const ramMb = useSettingsStore((s) => s.ramMb);
  const wsPingMs = useSettingsStore((s) => s.wsPingMs);

  const test = async () => {
    if (testing) return;
    setTesting(true);
    try {
      await testServiceAddress(address);
    } finally {
      setTesting(false);
    }
  };

  return (
    <SettingsBox title="Sunucu Bağlantısı" icon={<Globe size={16} className="text-accent" />}>
      <p class="text-xs text-ink-muted">
        Kendi bilgisayarınız, yerel ağ, Tailscale veya bulut sunucu adresinizi buradan güncelleyebilirsiniz.
      </p>
      <div class="mt-3 flex flex-wrap gap-2">
        <TextInput
          class="min-w-[14rem] flex-1 font-mono"
          aria-label="Sunucu adresi"
          value={address}
          placeholder={LOCAL_API_BASE}
          onValue={setAddress}
          onKeyDown={(event) => {
            if (event.key === 'Enter') void test();
          }}
        />
        <Button variant="primary" disabled={testing} onClick={test}>
          {testing ? 'Kontrol...' : 'Test Et & Kaydet'}
        </Button>
      </div>
      <p class="mt-3 flex flex-wrap gap-x-4 gap-y-1 text-[0.6875rem] text-ink-soft" data-part="runtime-line">
        <span>Sistem: {osName}</span>
        {ramMb !== null ? <span>Bellek: {Math.round(ramMb)} MB</span> : null}
        {wsPingMs !== null ? <span>Gecikme: {wsPingMs} ms</span> : null}
      </p>
    </SettingsBox>
  );
}
