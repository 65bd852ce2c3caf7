// The user's own bar: avatar, name and status, and the quick switches that work in and out of a room.

import Headphones from 'lucide-react/icons/headphones';
import HeadphoneOff from 'lucide-react/icons/headphone-off';
import Mic from 'lucide-react/icons/mic';
import MicOff from 'lucide-react/icons/mic-off';
import Settings from 'lucide-react/icons/settings';
import Gamepad2 from 'lucide-react/icons/gamepad-2';
import type { ModalId, VoiceState } from '../../store';
import { IconButton } from '../../ui';
import { Avatar } from '../attachments';
import { useCallActions, useCallStore } from '../calls';

const DANGER = '!bg-rose-500/15 !text-danger';
const BUTTON_REM = 1.7;

export function OwnBar({ voice }: { voice: VoiceState }) {
  const { store, toggleDeafen, toggleMute } = useCallActions();
  const user = useCallStore((s) => s.user);
  const cosmetics = useCallStore((s) => (s.user ? s.cosmeticsByUser[s.user.id] : undefined));
  if (!user) return null;
  const openModal = (id: ModalId) => store.getState().setModal(id);
  const status = cosmetics?.game_activity
    ? `🎮 ${cosmetics.game_activity}`
    : cosmetics?.custom_status_text
      ? `${cosmetics.custom_status_emoji || '💬'} ${cosmetics.custom_status_text}`
      : `@${user.username} • Durum seç`;
  return (
    // The name and status take the line they need; when they and the buttons do not fit side by side
    // (a long name, a badge, a large zoom in the fixed-width sidebar), the buttons move below them.
    // The spacing is tight so that at 100 % a usual name and "@name • Durum seç" share the line with
    // the four buttons in the 274 px sidebar.
    <div data-part="own-bar" class="flex flex-wrap items-center gap-y-0.5 px-1 py-2">
      <button
        type="button"
        title="Oyun Etkinliği ve Özel Durum Seç"
        onClick={() => openModal('status-picker')}
        class="t-smooth flex min-w-0 max-w-full flex-auto items-center gap-1.5 rounded-xl px-1 py-1 text-left hover:bg-hover"
      >
        <Avatar name={user.display_name || ''} avatarUrl={user.avatar_url} userId={user.id} size="sm" presence={cosmetics?.game_activity ? 'in_game' : 'online'} decorative />
        <span class="min-w-0">
          <span class="flex items-center gap-1">
            <span data-part="own-name" class={`truncate text-[0.8125rem] font-bold text-ink ${cosmetics?.nameplate_css ? `t-${cosmetics.nameplate_css}` : ''}`}>{user.display_name}</span>
            {cosmetics?.badge_label ? <span class="shrink-0 rounded bg-accent-soft px-1 text-[0.5625rem] font-bold text-accent-text">{cosmetics.badge_label}</span> : null}
          </span>
          <span data-part="own-status" class="block truncate text-[0.6875rem] text-ink-soft">
            {status}
          </span>
        </span>
      </button>
      <div class="ml-auto flex shrink-0 items-center">
        <IconButton label="Oyun / Durum Seçici" size={BUTTON_REM} onClick={() => openModal('status-picker')}>
          <Gamepad2 size={16} />
        </IconButton>
        <IconButton label={voice.muted ? 'Mikrofonu Aç' : 'Mikrofonu Sustur'} size={BUTTON_REM} data-action="mute" class={voice.muted ? DANGER : ''} onClick={() => toggleMute()}>
          {voice.muted ? <MicOff size={16} /> : <Mic size={16} />}
        </IconButton>
        <IconButton label={voice.deafened ? 'Sesi Aç' : 'Sağırlaştır'} size={BUTTON_REM} data-action="deafen" class={voice.deafened ? DANGER : ''} onClick={() => toggleDeafen()}>
          {voice.deafened ? <HeadphoneOff size={16} /> : <Headphones size={16} />}
        </IconButton>
        <IconButton label="Profil ve Ayarlar" size={BUTTON_REM} onClick={() => openModal('settings')}>
          <Settings size={16} />
        </IconButton>
      </div>
    </div>
  );
}
