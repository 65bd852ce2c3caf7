import type { SettingsData, SettingsDataUpdate } from '../useSettingsData';
import { AccountLists } from './AccountLists';
import { DeviceKeyBox } from './DeviceKeyBox';
import { KvkkBox } from './KvkkBox';
import { PrivacySwitches } from './PrivacySwitches';

export function PrivacyTab({ data, update }: { data: SettingsData; update: SettingsDataUpdate }) {
  return (
    <div class="flex flex-col gap-4">
      <PrivacySwitches loaded={data.privacy} />
      <DeviceKeyBox bundle={data.keyBundle} onBundle={(bundle) => update('keyBundle', bundle)} />
      <AccountLists
        sessions={data.sessions}
        scheduled={data.scheduled}
        blocks={data.blocks}
        onSessions={(fn) => update('sessions', fn)}
        onScheduled={(fn) => update('scheduled', fn)}
        onBlocks={(fn) => update('blocks', fn)}
      />
      <KvkkBox />
    </div>
  );
}
