// The server view of the sidebar: the server's text and voice channels, who is in each voice
// channel, the invite copy and the new-channel form.

import Hash from 'lucide-react/icons/hash';
import Link from 'lucide-react/icons/link';
import ShieldCheck from 'lucide-react/icons/shield-check';
import UserCog from 'lucide-react/icons/user-cog';
import Volume2 from 'lucide-react/icons/volume-2';
import { useState } from 'preact/hooks';
import type { ChannelKind } from '../../api/records';
import { voiceParticipantLabel } from '../../lib/display';
import type { ShellNavigationControl } from '../../store';
import { IconButton, useGuardedPress } from '../../ui';
import { useServerActions } from '../servers';
import { useSidebarActions, useSidebarStore } from './sidebarContext';

function SectionTitle({ children }: { children: string }) {
  return <h3 class="px-2 pb-1 pt-3 text-[0.6875rem] font-bold uppercase tracking-wider text-ink-soft">{children}</h3>;
}

export function ServerSidebar({ nav }: { nav: ShellNavigationControl }) {
  const { store } = useSidebarActions();
  const serverActions = useServerActions();
  const serverId = useSidebarStore((s) => s.activeServerId);
  const detail = useSidebarStore((s) => s.activeServerDetail);
  const activeConversationId = useSidebarStore((s) => s.activeConversationId);
  // The channel the user is in: a room the media server ended keeps its channel in the voice state,
  // but the user is in it no longer.
  const voiceChannelId = useSidebarStore((s) => (s.voice.connected ? s.voice.channelId : null));
  const [channelName, setChannelName] = useState('');
  const [channelKind, setChannelKind] = useState<ChannelKind>('text');
  const invite = useGuardedPress(() => (serverId ? serverActions.copyServerInvite(serverId) : undefined));

  const channels = detail?.channels ?? [];
  const textChannels = channels.filter((c) => c.kind !== 'voice');
  const voiceChannels = channels.filter((c) => c.kind === 'voice');
  const members = detail?.members ?? [];

  const submitChannel = async (event: Event) => {
    event.preventDefault();
    if (!serverId || !channelName.trim()) return;
    if (await serverActions.createChannel(serverId, channelName, channelKind)) setChannelName('');
  };

  return (
    <div class="flex min-h-0 flex-1 flex-col" data-part="server-sidebar" data-server-id={serverId ?? ''}>
      <header class="flex h-14 shrink-0 items-center justify-between gap-1 border-b border-line pl-3 pr-2">
        <h2 id="sidebar-title" data-part="server-name" class="font-display min-w-0 truncate text-base font-bold text-ink">
          {detail?.name ?? 'Sunucu'}
        </h2>
        <div class="flex shrink-0 items-center">
          <IconButton label="AutoMod, Baskın Kalkanı & Maç Takvimi" onClick={() => store.getState().setModal('server-security')}>
            <ShieldCheck size={16} />
          </IconButton>
          <IconButton label="Roller ve İzinler" onClick={() => store.getState().setModal('server-roles')}>
            <UserCog size={16} />
          </IconButton>
          <IconButton label="Davet Kodu Kopyala" disabled={invite.busy} onClick={invite.press}>
            <Link size={16} />
          </IconButton>
        </div>
      </header>
      <div class="min-h-0 flex-1 overflow-y-auto px-2 pb-2">
        <SectionTitle>Metin Kanalları</SectionTitle>
        <ul data-part="text-channels" class="space-y-0.5">
          {textChannels.map((c) => {
            const active = Boolean(c.conversation_id) && c.conversation_id === activeConversationId;
            return (
              <li key={c.id}>
                <button
                  type="button"
                  data-channel-id={c.id}
                  aria-current={active ? 'true' : undefined}
                  onClick={() => {
                    if (c.conversation_id) void nav.openConversation(c.conversation_id, c.name);
                  }}
                  class={`t-smooth flex w-full items-center gap-2 rounded-lg border px-2 py-1.5 text-left text-sm ${
                    active ? 'border-accent bg-accent-soft font-semibold text-accent-text' : 'border-transparent text-ink-muted hover:bg-hover hover:text-ink'
                  }`}
                >
                  <Hash size={15} className="shrink-0 opacity-70" />
                  <span class="truncate">{c.name}</span>
                </button>
              </li>
            );
          })}
        </ul>
        <SectionTitle>Ses Kanalları</SectionTitle>
        <ul data-part="voice-channels" class="space-y-0.5">
          {voiceChannels.map((c) => {
            const here = c.id === voiceChannelId;
            const participants = c.voice_participants ?? [];
            return (
              <li key={c.id}>
                <button
                  type="button"
                  data-channel-id={c.id}
                  onClick={() => void nav.joinVoiceChannel(c.id, c.name)}
                  class={`t-smooth flex w-full items-center gap-2 rounded-lg border px-2 py-1.5 text-left text-sm ${
                    here ? 'border-live bg-live-soft font-semibold text-live' : 'border-transparent text-ink-muted hover:bg-hover hover:text-ink'
                  }`}
                >
                  <Volume2 size={15} className="shrink-0 opacity-70" />
                  <span class="min-w-0 flex-1 truncate">{c.name}</span>
                  {participants.length > 0 ? (
                    <span class="rounded bg-emerald-700 px-1.5 text-[0.5625rem] font-bold leading-4 text-white">CANLI</span>
                  ) : null}
                </button>
                {participants.length > 0 ? (
                  <ul data-part="voice-participants" class="mb-1 ml-7 space-y-0.5">
                    {participants.map((p) => (
                      <li key={p.user_id} data-user-id={p.user_id} class="flex items-center gap-1.5 text-xs text-ink-soft">
                        <span class="truncate">• {voiceParticipantLabel(p.user_id, members)}</span>
                        {p.streaming ? (
                          <span class="rounded bg-rose-600 px-1 text-[0.5625rem] font-bold leading-4 text-white">{p.stream_resolution || 'CANLI'}</span>
                        ) : null}
                      </li>
                    ))}
                  </ul>
                ) : null}
              </li>
            );
          })}
        </ul>
        <form class="mt-3 flex gap-1.5 px-1" onSubmit={(e) => void submitChannel(e)}>
          <input
            class="t-input min-w-0 flex-1 rounded-lg px-2 py-1.5 text-xs"
            placeholder="+ Yeni kanal..."
            aria-label="Yeni kanal adı"
            value={channelName}
            onInput={(e) => setChannelName(e.currentTarget.value)}
          />
          <select
            class="t-input rounded-lg px-1.5 py-1.5 text-xs"
            aria-label="Kanal türü"
            value={channelKind}
            onChange={(e) => setChannelKind(e.currentTarget.value as ChannelKind)}
          >
            <option value="text" aria-label="Metin (#)">
              #
            </option>
            <option value="voice">Ses</option>
          </select>
        </form>
      </div>
    </div>
  );
}
