import { useState } from 'preact/hooks';
import type { LinkedAccountRecord } from '../../../api/endpoints';
import { Button, TextInput } from '../../../ui';
import { OptionSelect } from '../OptionSelect';
import { useSettingsActions } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import { linkedAccountChipText, linkedAccountProviders } from './extrasOptions';

export function LinkedAccountsBox({ accounts, onAccounts }: { accounts: LinkedAccountRecord[]; onAccounts: (list: LinkedAccountRecord[]) => void }) {
  const { linkAccount } = useSettingsActions();
  const [provider, setProvider] = useState(linkedAccountProviders[0].id);
  const [handle, setHandle] = useState('');
  const [rank, setRank] = useState('');

  const link = async () => {
    const list = await linkAccount(provider, handle, rank);
    if (list) {
      onAccounts(list);
      setHandle('');
      setRank('');
    }
  };

  return (
    <SettingsBox title="🎮 Harici Oyun & Yayın Hesabı Bağla (Profil Kartında Görünür)">
      <div class="flex flex-wrap gap-2">
        <OptionSelect wide={false} label="Platform" value={provider} options={linkedAccountProviders} onChange={setProvider} />
        <TextInput class="min-w-[12rem] flex-1" aria-label="Oyuncu Adı / Etiket" value={handle} placeholder="Oyuncu Adı / Etiket (örn: Oyuncu#TR1)" onValue={setHandle} />
        <div class="w-48">
          <TextInput aria-label="Rank" value={rank} placeholder="Rank (örn: Yücelik 2)" onValue={setRank} />
        </div>
        <Button variant="primary" onClick={link}>
          Bağla
        </Button>
      </div>
      {accounts.length > 0 ? (
        <ul class="mt-3 flex flex-wrap gap-2" data-part="linked-accounts">
          {accounts.map((account) => (
            <li key={account.provider} class="rounded-full border border-line bg-surface px-3 py-1 text-xs font-semibold text-ink">
              {linkedAccountChipText(account)}
            </li>
          ))}
        </ul>
      ) : null}
    </SettingsBox>
  );
}
