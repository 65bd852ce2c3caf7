import { useEffect, useRef, useState } from 'preact/hooks';
import ShieldCheck from 'lucide-react/icons/shield-check';
import type { PrivacySettings } from '../../../api/endpoints';
import { useSettingsActions } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import { SwitchRow } from '../SwitchRow';
import { createPrivacySync, type PrivacySync } from './privacySync';

const CHAT_SWITCHES: readonly { field: keyof PrivacySettings; label: string }[] = [
  { field: 'show_read_receipts', label: 'Okundu bilgisini göster' },
  { field: 'show_typing_indicator', label: 'Yazıyor göstergesini paylaş' },
  { field: 'allow_dms_from_non_friends', label: 'Arkadaş olmayan kişilerden mesaj kabul et' },
];

/** The values shown until the service answers; the switches stay disabled meanwhile. */
const BEFORE_LOAD: PrivacySettings = {
  direct_p2p_trusted_only: false,
  show_read_receipts: true,
  show_typing_indicator: true,
  allow_dms_from_non_friends: false,
};

/** The four privacy preferences: usable once the service's record is here, saved one record at a time. */
export function PrivacySwitches({ loaded }: { loaded: PrivacySettings | null }) {
  const { savePrivacy, privacySaved, privacyFailed } = useSettingsActions();
  const [shown, setShown] = useState<PrivacySettings>(loaded ?? BEFORE_LOAD);
  const sync = useRef<PrivacySync | null>(null);

  useEffect(() => {
    if (!loaded) return undefined;
    setShown(loaded);
    const privacy = createPrivacySync(loaded, { send: savePrivacy, show: setShown, saved: privacySaved, failed: privacyFailed });
    sync.current = privacy;
    return () => {
      privacy.dispose();
      sync.current = null;
    };
  }, [loaded, savePrivacy, privacySaved, privacyFailed]);

  const row = (field: keyof PrivacySettings, label: string) => (
    <SwitchRow
      key={field}
      label={label}
      checked={shown[field]}
      disabled={!loaded}
      onChange={(on) => sync.current?.change({ ...shown, [field]: on })}
    />
  );

  return (
    <>
      <SettingsBox tone="live" title="Bağlantı & Ses Gizliliği" icon={<ShieldCheck size={16} />}>
        <p class="text-xs text-ink-muted">
          Tüm sesli görüşmeleriniz ve ekran paylaşımlarınız varsayılan olarak güvenli medya sunucusu üzerinden aktarılır; IP adresiniz karşı tarafa görünmez.
        </p>
        {row('direct_p2p_trusted_only', 'Sadece güvenilir arkadaşlarla doğrudan bağlantı kullan (Varsayılan kapalı)')}
      </SettingsBox>
      <SettingsBox title="Sohbet Tercihleri">{CHAT_SWITCHES.map(({ field, label }) => row(field, label))}</SettingsBox>
    </>
  );
}
