// The shell's navigation operations. They follow the context rule: each keeps the server, user or
// conversation it was started with, and an answer for a place the user has since left (another
// server clicked, home pressed, another account signed in) is dropped instead of moving the user back.

import { failureText } from '../api/apiError';
import type { ServiceEndpoints, StoryRecord } from '../api/endpoints';
import type { ChannelRecord, MessageRecord, RecordId } from '../api/records';
import { latestOnly } from '../lib/latestOnly';
import { appendedList, type ClientState, type ShellNavigationControl } from '../store';
import { parseSuspendedServer, type SuspendedServerAppeal } from '../features/servers';
import { GAME_MODE_ACTIVITY } from './gamePresence';

export interface NavigationDeps {
  state(): ClientState;
  api: Pick<
    ServiceEndpoints,
    | 'listConversations'
    | 'listServers'
    | 'listFriends'
    | 'listCosmeticsDirectory'
    | 'listStories'
    | 'listMessages'
    | 'markRead'
    | 'getServerDetail'
    | 'openDm'
  >;
  setStories(stories: StoryRecord[]): void;
  showSuspendedServer(appeal: SuspendedServerAppeal): void;
  setNativeGameMode(enabled: boolean): Promise<boolean>;
  sendPresence(status: 'in_game' | 'online', activity?: string): void;
  joinVoiceChannel(channelId: RecordId, channelName: string): Promise<void>;
  startDmCall(conversationId: RecordId, label: string, video?: boolean): Promise<void>;
  /** A conversation's newest messages as the service answered them. */
  messagesListed?(conversationId: RecordId, page: readonly MessageRecord[]): void;
  /** Resolves after `ms`; a timer unless a test steps the time. */
  wait?(ms: number): Promise<void>;
}

/** The waits between tries to load a history that failed: doubling from the first up to the longest. */
export const HISTORY_RETRY_FIRST_MS = 2_000;
export const HISTORY_RETRY_MAX_MS = 30_000;

/**
 * A conversation's history page with what changed while it was on its way: a message that arrived
 * live meanwhile, or that the user sent, may be newer than anything the page knew of and stays, in
 * its place by time; a message held when the page was asked for and gone now was deleted meanwhile
 * and stays gone. The rest of the held list gives way to the page.
 */
export function pageWithArrivals(page: readonly MessageRecord[], heldAtStart: ReadonlySet<RecordId>, heldNow: readonly MessageRecord[]): MessageRecord[] {
  const stillHeld = new Set(heldNow.map((m) => m.id));
  const listed = new Set(page.map((m) => m.id));
  let list = page.filter((m) => !heldAtStart.has(m.id) || stillHeld.has(m.id));
  for (const arrived of heldNow) {
    if (!heldAtStart.has(arrived.id) && !listed.has(arrived.id)) list = appendedList(list, arrived, Infinity) ?? list;
  }
  return list;
}

/** The first channel, in the server's order, that is not a voice channel and has a conversation. */
export function firstTextChannel(channels: readonly ChannelRecord[]): ChannelRecord | undefined {
  return channels.find((c) => c.kind !== 'voice' && Boolean(c.conversation_id));
}

export interface ShellReading {
  /**
   * Marks the open conversation read when the list counts unread messages in it: messages that
   * arrived while the user was away from the window stay unread until they come back to it.
   */
  markOpenConversationRead(): Promise<void>;
  /**
   * The lists, as `refreshLists` asks for them; answers false when they could not be had, so that
   * the caller may try again (true also when the answer came for an account that has gone).
   */
  loadLists(): Promise<boolean>;
}

export function createShellNavigation(deps: NavigationDeps): ShellNavigationControl & ShellReading {
  // "target": where the user asked to go (a server, a DM); "lists": the newest list refresh;
  // "history": the conversation whose message history failure may still be reported.
  const latest = latestOnly<'target' | 'lists' | 'history'>();
  const accountOf = () => deps.state().user?.id ?? null;

  async function loadLists(): Promise<boolean> {
    const ticket = latest.start('lists');
    const account = accountOf();
    const orEmpty = <T,>(p: Promise<T[]>) => p.catch(() => [] as T[]);
    let answers;
    try {
      answers = await Promise.all([
        deps.api.listConversations(),
        deps.api.listServers(),
        deps.api.listFriends(),
        orEmpty(deps.api.listCosmeticsDirectory()),
        orEmpty(deps.api.listStories()),
      ]);
    } catch {
      return false;
    }
    if (!ticket.isCurrent() || accountOf() !== account) return true;
    const [conversations, servers, friends, cosmetics, stories] = answers;
    const state = deps.state();
    state.setConversations(conversations);
    state.setServers(servers);
    state.setFriends(friends);
    state.setCosmeticsDirectory(cosmetics);
    deps.setStories(stories);
    return true;
  }

  async function refreshLists(): Promise<void> {
    await loadLists();
  }

  const wait = deps.wait ?? ((ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms)));

  async function showConversation(conversationId: RecordId, label: string | null): Promise<void> {
    const account = accountOf();
    deps.state().setActiveConversation(conversationId, label);
    const ticket = latest.start('history');
    const stillOpen = () => ticket.isCurrent() && accountOf() === account && deps.state().activeConversationId === conversationId;
    // A history that could not be loaded is no empty conversation: the list says so, and it is
    // tried again, ever less often, while the conversation stays open and nothing else loaded it
    // (the catch-up after the gateway's return does).
    const held = () => deps.state().messagesByConv[conversationId] ?? [];
    for (let delay = HISTORY_RETRY_FIRST_MS, tries = 0; ; delay = Math.min(delay * 2, HISTORY_RETRY_MAX_MS), tries += 1) {
      try {
        const heldAtStart = new Set(held().map((m) => m.id));
        const messages = await deps.api.listMessages(conversationId);
        if (accountOf() !== account) return;
        // Kept under its own conversation even when the user has moved on, like any late arrival.
        deps.state().setMessages(conversationId, pageWithArrivals(messages, heldAtStart, held()));
        deps.messagesListed?.(conversationId, messages);
        break;
      } catch {
        if (!stillOpen()) return;
        if (tries === 0) deps.state().showToast('error', 'Mesaj geçmişi yüklenemedi.');
        deps.state().setHistoryFailed(conversationId, true);
      }
      await wait(delay);
      if (!stillOpen() || !deps.state().historyFailed[conversationId]) return;
    }
    await markRead(conversationId, account);
  }

  async function markRead(conversationId: RecordId, account: RecordId | null): Promise<void> {
    try {
      await deps.api.markRead(conversationId);
    } catch {
      return;
    }
    // The list's unread badge goes with the read, not with the next refresh of the list.
    const state = deps.state();
    if (accountOf() === account && state.conversations.some((c) => c.id === conversationId && c.unread_count > 0)) {
      state.setConversations(state.conversations.map((c) => (c.id === conversationId ? { ...c, unread_count: 0 } : c)));
    }
  }

  const nav: ShellNavigationControl & ShellReading = {
    refreshLists,
    loadLists,

    async markOpenConversationRead() {
      const state = deps.state();
      const id = state.activeConversationId;
      if (id !== null && state.conversations.some((c) => c.id === id && c.unread_count > 0)) await markRead(id, accountOf());
    },

    openConversation(conversationId, label) {
      // A conversation the user picks wins over a server or DM still opening.
      latest.cancel('target');
      return showConversation(conversationId, label);
    },

    async openServer(serverId) {
      const ticket = latest.start('target');
      const account = accountOf();
      const here = () => ticket.isCurrent() && accountOf() === account;
      let detail;
      try {
        detail = await deps.api.getServerDetail(serverId);
      } catch (error) {
        if (!here()) return;
        const message = failureText(error, '');
        const appeal = parseSuspendedServer(message, serverId);
        if (appeal) deps.showSuspendedServer(appeal);
        else deps.state().showToast('error', message || 'Sunucu açılamadı.');
        return;
      }
      if (!here()) return;
      deps.state().setActiveServer(serverId, detail);
      await refreshLists();
      if (!here()) return;
      const channel = firstTextChannel(detail.channels);
      if (channel?.conversation_id) await showConversation(channel.conversation_id, channel.name);
    },

    async openDm(userId, label) {
      const ticket = latest.start('target');
      const account = accountOf();
      const here = () => ticket.isCurrent() && accountOf() === account;
      let conversation;
      try {
        conversation = await deps.api.openDm(userId);
      } catch (error) {
        if (here()) deps.state().showFailure(error, 'Sohbet açılamadı.');
        return null;
      }
      if (!here()) return null;
      deps.state().setActiveServer(null, null);
      await refreshLists();
      if (!here()) return null;
      await showConversation(conversation.id, label);
      return conversation.id;
    },

    async toggleGameMode() {
      const wanted = !deps.state().gameMode;
      let result: boolean;
      try {
        result = await deps.setNativeGameMode(wanted);
      } catch {
        return;
      }
      deps.state().setGameMode(result);
      if (result) deps.sendPresence('in_game', GAME_MODE_ACTIVITY);
      else deps.sendPresence('online');
      deps.state().showToast(
        'info',
        result ? 'Oyun Modu açıldı: Animasyonlar durduruldu ve bellek optimize edildi.' : 'Oyun Modu kapatıldı.',
      );
    },

    joinVoiceChannel: (channelId, channelName) => deps.joinVoiceChannel(channelId, channelName),
    startDmCall: (conversationId, label, video) => deps.startDmCall(conversationId, label, video),

    goHome() {
      latest.cancel('target');
      deps.state().setActiveServer(null, null);
    },
  };
  return nav;
}
