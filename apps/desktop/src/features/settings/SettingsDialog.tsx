import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import LifeBuoy from 'lucide-react/icons/life-buoy';
import LogOut from 'lucide-react/icons/log-out';
import X from 'lucide-react/icons/x';
import type { ModalProps } from '../../store';
import { Dialog, rovingGroupKeys, tabId, tabPanelId } from '../../ui';
import { AppearanceTab } from './appearance/AppearanceTab';
import { AudioTab } from './audio/AudioTab';
import { ExtrasTab } from './extras/ExtrasTab';
import { PrivacyTab } from './privacy/PrivacyTab';
import { ProfileTab } from './profile/ProfileTab';
import { useSettingsActions } from './settingsContext';
import { settingsTabs, type SettingsTabId } from './settingsTabs';
import { useMicCheck } from './useMicCheck';
import { useSettingsData } from './useSettingsData';

const TAB_KEYS = rovingGroupKeys('tab', { orientation: 'vertical', wrap: true });

const TITLE = 'Ayarlar ve Profil';

/**
 * The settings dialog: a rail of five tabs and the open tab beside it. A tab is drawn the first time
 * it is opened and then kept, so what was typed into it survives a look at another tab.
 */
export function SettingsDialog({ nav, close }: ModalProps) {
  const actions = useSettingsActions();
  const [tab, setTab] = useState<SettingsTabId>('profile');
  const [visited, setVisited] = useState<ReadonlySet<SettingsTabId>>(() => new Set(['profile']));
  const [data, update] = useSettingsData();
  const micTest = useMicCheck();

  const open = (id: SettingsTabId) => {
    setTab(id);
    setVisited((old) => (old.has(id) ? old : new Set([...old, id])));
  };

  const panels: Record<SettingsTabId, () => JSX.Element> = {
    profile: () => <ProfileTab ownedCosmetics={data.ownedCosmetics} onOwnedCosmetics={(items) => update('ownedCosmetics', items)} />,
    appearance: () => <AppearanceTab />,
    audio: () => <AudioTab devices={data.devices} micTest={micTest} apiBase={data.apiBase} onToggleGameMode={() => void nav.toggleGameMode()} />,
    privacy: () => <PrivacyTab data={data} update={update} />,
    extras: () => <ExtrasTab data={data} update={update} />,
  };

  return (
    <Dialog title={TITLE} onClose={close} width="xl" bare name="settings" cardClass="h-[88vh]">
      <header class="flex items-start justify-between gap-4 border-b border-line bg-surface px-6 py-4">
        <div>
          <h2 class="font-display text-lg font-extrabold text-ink">{TITLE}</h2>
          <p class="mt-0.5 text-xs text-ink-muted">Hesabınızı, görünümünüzü, ses cihazlarınızı ve gizlilik tercihlerinizi yönetin</p>
        </div>
        <button type="button" aria-label="Kapat" class="t-smooth rounded-lg p-1.5 text-ink-soft hover:bg-hover hover:text-ink" onClick={close}>
          <X size={18} />
        </button>
      </header>
      <div class="flex min-h-0 flex-1">
        <nav class="flex w-56 shrink-0 flex-col overflow-y-auto border-r border-line bg-sidebar p-3" aria-label="Ayarlar menüsü">
          <div role="tablist" aria-label="Ayar sekmeleri" aria-orientation="vertical" class="flex flex-col gap-1" onKeyDown={TAB_KEYS}>
            {settingsTabs.map(({ id, label, icon: Icon }) => {
              const selected = tab === id;
              return (
                <button
                  key={id}
                  type="button"
                  role="tab"
                  id={tabId('settings', id)}
                  aria-selected={selected}
                  tabIndex={selected ? 0 : -1}
                  aria-controls={tabPanelId('settings', id)}
                  onClick={() => open(id)}
                  class={`t-smooth flex items-center gap-2.5 rounded-xl border px-3 py-2.5 text-left text-[0.8125rem] font-semibold ${
                    selected ? 'border-accent bg-accent-soft text-accent-text' : 'border-transparent text-ink-muted hover:bg-hover hover:text-ink'
                  }`}
                >
                  <Icon size={16} className="shrink-0" />
                  {label}
                </button>
              );
            })}
          </div>
          <div class="mt-auto flex flex-col gap-1 border-t border-line pt-3">
            <button
              type="button"
              class="t-smooth flex items-center gap-2.5 rounded-xl px-3 py-2 text-left text-[0.8125rem] font-semibold text-ink-muted hover:bg-hover hover:text-ink"
              onClick={actions.openSupport}
            >
              <LifeBuoy size={16} /> Destek & Hata Bildir
            </button>
            <button
              type="button"
              class="t-smooth flex items-center gap-2.5 rounded-xl px-3 py-2 text-left text-[0.8125rem] font-semibold text-danger hover:bg-rose-500/10"
              onClick={() => void actions.signOut()}
            >
              <LogOut size={16} /> Çıkış Yap
            </button>
          </div>
        </nav>
        {/* Each panel scrolls on its own, so a tab opens at its top rather than where another was left. */}
        <div class="min-w-0 flex-1 bg-surface">
          {settingsTabs.map(({ id }) =>
            visited.has(id) ? (
              <section
                key={id}
                role="tabpanel"
                id={tabPanelId('settings', id)}
                aria-labelledby={tabId('settings', id)}
                hidden={tab !== id}
                class="h-full overflow-y-auto p-6"
                data-settings-tab={id}
              >
                {panels[id]()}
              </section>
            ) : null,
          )}
        </div>
      </div>
    </Dialog>
  );
}
