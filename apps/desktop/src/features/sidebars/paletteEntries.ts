// The command palette's entries: quick actions, conversations, servers and the open server's
// channels, built again from the store whenever one of them changes.

import type { ConversationSummary, RecordId, ServerDetail, ServerSummary } from '../../api/records';
import { conversationName } from '../../lib/display';
import { foldedMatcher } from '../../lib/foldText';

export type PaletteIcon = 'game' | 'settings' | 'friends' | 'dm' | 'channel' | 'voice';

export type PaletteAction =
  | { kind: 'toggle-game-mode' }
  | { kind: 'modal'; modal: 'settings' | 'friends' }
  | { kind: 'conversation'; conversationId: RecordId; label: string; fromHome: boolean }
  | { kind: 'server'; serverId: RecordId }
  | { kind: 'voice'; channelId: RecordId; name: string };

export interface PaletteEntry {
  id: string;
  group: string;
  label: string;
  hint: string;
  icon: PaletteIcon;
  action: PaletteAction;
}

export interface PaletteSource {
  selfId: RecordId | null;
  gameMode: boolean;
  conversations: readonly ConversationSummary[];
  servers: readonly ServerSummary[];
  serverDetail: ServerDetail | null;
}

export function paletteEntries(source: PaletteSource): PaletteEntry[] {
  const quick = 'Hızlı Aksiyonlar';
  const entries: PaletteEntry[] = [
    {
      id: 'cmd-game-mode',
      group: quick,
      label: source.gameMode ? 'Oyun Modunu Kapat' : 'Oyun Modunu Aç',
      hint: 'Performans',
      icon: 'game',
      action: { kind: 'toggle-game-mode' },
    },
    { id: 'cmd-settings', group: quick, label: 'Profil, Tema ve Tüm Ayarlar', hint: 'Ayarlar', icon: 'settings', action: { kind: 'modal', modal: 'settings' } },
    { id: 'cmd-friends', group: quick, label: 'Arkadaş Ekle / Yönet', hint: 'Sosyal', icon: 'friends', action: { kind: 'modal', modal: 'friends' } },
  ];
  for (const c of source.conversations) {
    const group = c.kind === 'group_dm';
    const label = conversationName(c, source.selfId, { untitledGroup: 'Grup Sohbeti', unnamedPeer: 'DM' });
    entries.push({
      id: `conv-${c.id}`,
      group: 'Sohbetler',
      label,
      hint: group ? 'Grup' : 'Mesaj',
      icon: 'dm',
      action: { kind: 'conversation', conversationId: c.id, label, fromHome: true },
    });
  }
  for (const s of source.servers) {
    entries.push({ id: `srv-${s.id}`, group: 'Sunucular', label: s.name, hint: `${s.member_count} üye`, icon: 'channel', action: { kind: 'server', serverId: s.id } });
  }
  const detail = source.serverDetail;
  for (const channel of detail?.channels ?? []) {
    if (channel.kind === 'voice') {
      entries.push({
        id: `vc-${channel.id}`,
        group: detail!.name,
        label: channel.name,
        hint: 'Ses Kanalı',
        icon: 'voice',
        action: { kind: 'voice', channelId: channel.id, name: channel.name },
      });
    } else if (channel.conversation_id) {
      entries.push({
        id: `tc-${channel.id}`,
        group: detail!.name,
        label: `#${channel.name}`,
        hint: 'Metin Kanalı',
        icon: 'channel',
        action: { kind: 'conversation', conversationId: channel.conversation_id, label: channel.name, fromHome: false },
      });
    }
  }
  return entries;
}

/** Entries whose label or group holds the trimmed query, folded the Turkish way; the order stays. */
export function filterEntries(entries: readonly PaletteEntry[], query: string): PaletteEntry[] {
  const matches = foldedMatcher(query);
  return entries.filter((e) => matches(e.label) || matches(e.group));
}
