// Catching up after the gateway reconnects. The service does not replay what it pushed while the
// connection was down, so everything the user looks at is asked for again: the open conversation's
// newest messages (merged after the newest one held), the open server's detail, then the lists with
// their unread counts. An answer for a conversation, server or account the user has left by the
// time it arrives is dropped.

import type { ServiceEndpoints } from '../api/endpoints';
import type { MessageRecord, RecordId } from '../api/records';
import { latestOnly } from '../lib/latestOnly';
import type { ClientState } from '../store';

export interface CatchUpDeps {
  state(): ClientState;
  api: Pick<ServiceEndpoints, 'listMessages' | 'markRead' | 'getServerDetail'>;
  /** The messages held for a conversation, oldest first. */
  heldMessages(conversationId: RecordId): readonly MessageRecord[];
  refreshLists(): Promise<void>;
  /** Whether the user is away from the window, so new messages stay unread. */
  isAway(): boolean;
}

/**
 * The messages of a fresh page that came after the anchor (the newest message held when the catch-up
 * started), oldest first, none held twice. When the page no longer reaches back to the anchor (more
 * arrived than a page holds), every message of the page newer than it counts.
 */
export function missedMessages(
  held: readonly MessageRecord[],
  page: readonly MessageRecord[],
  anchor: MessageRecord | undefined = held.at(-1),
): MessageRecord[] {
  const heldIds = new Set(held.map((m) => m.id));
  let candidates: readonly MessageRecord[] = page;
  if (anchor) {
    const at = page.findIndex((m) => m.id === anchor.id);
    candidates = at >= 0 ? page.slice(at + 1) : page.filter((m) => m.created_at > anchor.created_at);
  }
  const seen = new Set<RecordId>();
  return candidates.filter((m) => {
    if (heldIds.has(m.id) || seen.has(m.id)) return false;
    seen.add(m.id);
    return true;
  });
}

/**
 * The held list with the missed messages in their places: after the anchor, among the messages that
 * arrived live since the catch-up started, in the order they were sent.
 */
export function mergedList(held: readonly MessageRecord[], missed: readonly MessageRecord[], anchor: MessageRecord | undefined): MessageRecord[] {
  const split = anchor ? held.findIndex((m) => m.id === anchor.id) + 1 : 0;
  const tail = [...held.slice(split), ...missed];
  // A stable sort: messages sent in the same instant keep the order they came in.
  tail.sort((a, b) => (a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0));
  return [...held.slice(0, split), ...tail];
}

export function createReconnectCatchUp(deps: CatchUpDeps): () => Promise<void> {
  // A second reconnect while the first catch-up runs supersedes it.
  const latest = latestOnly<'catch-up'>();

  return async function catchUp() {
    const ticket = latest.start('catch-up');
    const start = deps.state();
    const account = start.user?.id ?? null;
    if (account === null) return;
    const here = () => ticket.isCurrent() && deps.state().user?.id === account;
    const conversationId = start.activeConversationId;
    const serverId = start.activeServerId;

    const conversation = async (id: RecordId) => {
      const anchor = deps.heldMessages(id).at(-1);
      let page: MessageRecord[];
      try {
        page = await deps.api.listMessages(id);
      } catch {
        return;
      }
      if (!here() || deps.state().activeConversationId !== id) return;
      const held = deps.heldMessages(id);
      const missed = missedMessages(held, page, anchor);
      if (missed.length > 0) deps.state().setMessages(id, mergedList(held, missed, anchor));
      const ownId = deps.state().user?.id;
      if (missed.some((m) => m.sender_id !== ownId) && !deps.isAway()) {
        // Read before the lists are asked for, so the open conversation's count comes back as 0.
        await deps.api.markRead(id).catch(() => undefined);
      }
    };

    const server = async (id: RecordId) => {
      let detail;
      try {
        detail = await deps.api.getServerDetail(id);
      } catch {
        return;
      }
      if (here() && deps.state().activeServerId === id) deps.state().setActiveServerDetail(detail);
    };

    await Promise.all([conversationId ? conversation(conversationId) : null, serverId ? server(serverId) : null]);
    if (here()) await deps.refreshLists();
  };
}
