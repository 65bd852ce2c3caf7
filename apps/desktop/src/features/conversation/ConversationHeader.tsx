import Camera from 'lucide-react/icons/camera';
import Download from 'lucide-react/icons/download';
import Hash from 'lucide-react/icons/hash';
import Phone from 'lucide-react/icons/phone';
import Pin from 'lucide-react/icons/pin';
import Search from 'lucide-react/icons/search';
import Sparkles from 'lucide-react/icons/sparkles';
import Users from 'lucide-react/icons/users';
import Video from 'lucide-react/icons/video';
import Wallpaper from 'lucide-react/icons/wallpaper';
import { useId } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { directPeer } from '../../lib/display';
import { IconButton } from '../../ui';
import { Avatar } from '../attachments';
import { peerStatusLine } from './conversationRows';
import { useConversationActions, useConversationStore } from './conversationContext';

export interface ConversationHeaderProps {
  onStartDmCall(conversationId: RecordId, label: string, video?: boolean): void;
  onToggleCamera(): void;
  activitiesOpen: boolean;
  onToggleActivities(): void;
  onCycleWallpaper(): void;
  onExport(): void;
  onToggleSearch(): void;
}

const NOBODY: RecordId[] = [];
/**
 * The room the name keeps beside the buttons, in rem so it grows with the zoom: about 80 px of
 * the name past its picture. Narrower, the buttons' labels give way first.
 */
const NAME_ROOM = 'min-w-[9rem]';

function PeerBlock({ conversationId }: { conversationId: RecordId }) {
  const conversationActions = useConversationActions();
  const selfId = useConversationStore((s) => s.user?.id);
  const peer = useConversationStore((s) => {
    const open = s.conversations.find((c) => c.id === conversationId);
    return open ? directPeer(open, s.user?.id) : undefined;
  });
  const name = useConversationStore((s) => s.activeChannelName);
  const cosmetics = useConversationStore((s) => (peer ? s.cosmeticsByUser[peer.user_id] : undefined));
  const typing = useConversationStore((s) => (s.typingByConv[conversationId] ?? NOBODY).some((id) => id !== selfId));

  if (!peer) {
    return (
      <div class={`flex items-center gap-2.5 ${NAME_ROOM}`}>
        <span class="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl bg-surface-2 text-ink-muted">
          <Hash size={18} />
        </span>
        <h1 data-part="conversation-title" class="font-display truncate text-base font-bold text-ink">
          {name || 'Tomiza'}
        </h1>
      </div>
    );
  }
  const status = peerStatusLine(typing, cosmetics, peer.presence);
  // The heading holds the button that opens the card: a heading inside a button is no heading.
  return (
    <h1 class={`min-w-0 ${NAME_ROOM}`}>
      <button
        type="button"
        title="Profil Kartını Gör"
        class="t-smooth flex w-full items-center gap-2.5 rounded-xl px-1.5 py-1 text-left hover:bg-hover"
        onClick={() =>
          conversationActions.store.getState().setModal({
            type: 'user-card',
            userId: peer.user_id,
            username: peer.username,
            displayName: peer.display_name,
            avatarUrl: peer.avatar_url,
          })
        }
      >
        <Avatar name={peer.display_name || peer.username} avatarUrl={peer.avatar_url} presence={peer.presence} userId={peer.user_id} size="md" decorative />
        <span class="min-w-0">
          <span class="flex items-center gap-1.5">
            <span
              data-part="conversation-title"
              class={`font-display truncate text-[0.9375rem] font-bold text-ink ${cosmetics?.nameplate_css ? `t-${cosmetics.nameplate_css}` : ''}`}
            >
              {name || peer.display_name}
            </span>
            {cosmetics?.badge_label ? (
              <span class="rounded-md bg-accent-soft px-1.5 py-px text-[0.625rem] font-bold uppercase text-accent-text">{cosmetics.badge_label}</span>
            ) : null}
          </span>
          <span data-part="peer-status" class={`block truncate text-xs ${typing ? 'font-semibold text-accent-text' : 'text-ink-soft'}`}>
            {status}
          </span>
        </span>
      </button>
    </h1>
  );
}

export function ConversationHeader(props: ConversationHeaderProps) {
  const conversationActions = useConversationActions();
  const conversationId = useConversationStore((s) => s.activeConversationId);
  const inServer = useConversationStore((s) => s.activeServerId !== null);
  const channelName = useConversationStore((s) => s.activeChannelName);
  const voiceConnected = useConversationStore((s) => s.voice.connected);
  const cameraOn = useConversationStore((s) => s.voice.cameraEnabled);
  const pinCount = useConversationStore((s) => s.pins.length);
  const pinPanelOpen = useConversationStore((s) => s.pinPanelOpen);
  const rightPanelOpen = useConversationStore((s) => s.rightPanelOpen);
  const pinCountId = useId();

  return (
    // Large text wraps the buttons onto more lines rather than pushing them over the title.
    <header data-part="conversation-header" class="flex min-h-14 shrink-0 flex-wrap items-center justify-between gap-x-3 border-b border-line bg-surface px-4 py-1">
      {conversationId ? (
        <PeerBlock conversationId={conversationId} />
      ) : (
        <h1 data-part="conversation-title" class="font-display px-1 text-base font-bold text-ink">
          Tomiza
        </h1>
      )}
      <div class="ml-auto flex min-w-0 flex-wrap items-center justify-end gap-0.5">
        {conversationId && !inServer ? (
          <>
            <IconButton label="Sesli Ara" onClick={() => props.onStartDmCall(conversationId, channelName || 'Sesli Arama', false)}>
              <Phone size={17} />
            </IconButton>
            <IconButton label="Görüntülü Ara" onClick={() => props.onStartDmCall(conversationId, channelName || 'Görüntülü Arama', true)}>
              <Video size={17} />
            </IconButton>
          </>
        ) : null}
        {voiceConnected ? (
          <button
            type="button"
            title={cameraOn ? 'Kamerayı Kapat' : 'Kamera Aç'}
            class={`t-smooth inline-flex h-9 items-center gap-1.5 rounded-xl px-2.5 text-xs font-semibold ${
              cameraOn ? 'bg-emerald-700 text-white' : 'text-ink-soft hover:bg-hover hover:text-ink'
            }`}
            onClick={props.onToggleCamera}
          >
            <Camera size={16} /> {cameraOn ? 'Kamera Açık' : 'Kamera'}
          </button>
        ) : null}
        {conversationId ? (
          <>
            <button
              type="button"
              title="Birlikte İzle, Taktik Tahtası, Radyo & Mini Oyunlar"
              aria-pressed={props.activitiesOpen}
              class={`t-smooth inline-flex h-9 min-w-0 items-center gap-1.5 rounded-xl px-2.5 text-xs font-semibold ${
                props.activitiesOpen ? 'bg-accent-soft text-accent-text' : 'text-ink-soft hover:bg-hover hover:text-ink'
              }`}
              onClick={props.onToggleActivities}
            >
              <Sparkles size={16} className="shrink-0" /> <span class="min-w-0 truncate">Etkinlikler</span>
            </button>
            <IconButton label="Sohbet Arka Planı Değiştir" onClick={props.onCycleWallpaper}>
              <Wallpaper size={17} />
            </IconButton>
            <IconButton label="Sohbet Geçmişini TXT İndir" onClick={props.onExport}>
              <Download size={17} />
            </IconButton>
            <span class="relative">
              {/* Highlighted while pins exist, but pressed only while its panel is open; the count
                  beside it is read after its name. */}
              <IconButton
                label="Sabitlenmiş Mesajlar"
                active={pinPanelOpen || pinCount > 0}
                pressed={pinPanelOpen}
                aria-describedby={pinCount > 0 ? pinCountId : undefined}
                onClick={() => conversationActions.store.getState().setPinPanelOpen(!pinPanelOpen)}
              >
                <Pin size={17} />
              </IconButton>
              {pinCount > 0 ? (
                <span id={pinCountId} class="pointer-events-none absolute -right-0.5 -top-0.5">
                  <span data-part="pin-count" class="block min-w-4 rounded-full bg-rose-600 px-1 text-center text-[0.625rem] font-bold leading-4 text-white">
                    {pinCount}
                  </span>
                  {/* The count is read with what it counts. */}
                  <span class="sr-only"> sabitlenmiş mesaj</span>
                </span>
              ) : null}
            </span>
            <IconButton label="Sohbette Ara" onClick={props.onToggleSearch}>
              <Search size={17} />
            </IconButton>
          </>
        ) : null}
        {/* The panel needs room: the button shows only on windows 80 rem wide at the interface zoom. */}
        <span class="hidden [[data-wide=true]_&]:contents">
          <IconButton
            label="Katılımcılar"
            active={rightPanelOpen}
            onClick={() => conversationActions.store.getState().setRightPanelOpen(!rightPanelOpen)}
          >
            <Users size={17} />
          </IconButton>
        </span>
      </div>
    </header>
  );
}
