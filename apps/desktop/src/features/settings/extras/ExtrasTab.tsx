import type { SettingsData, SettingsDataUpdate } from '../useSettingsData';
import { AccessibilityBox } from './AccessibilityBox';
import { DesktopBox } from './DesktopBox';
import { LinkedAccountsBox } from './LinkedAccountsBox';
import { TwoFactorBox } from './TwoFactorBox';

export function ExtrasTab({ data, update }: { data: SettingsData; update: SettingsDataUpdate }) {
  return (
    <div class="flex flex-col gap-4">
      <TwoFactorBox state={data.twoFactor} onState={(fn) => update('twoFactor', fn)} />
      <DesktopBox autostart={data.autostart} onAutostart={(on) => update('autostart', on)} pendingUpdate={data.pendingUpdate} />
      <LinkedAccountsBox accounts={data.linkedAccounts} onAccounts={(list) => update('linkedAccounts', list)} />
      <AccessibilityBox savedAccounts={data.savedAccounts} onSavedAccounts={(list) => update('savedAccounts', list)} />
    </div>
  );
}
