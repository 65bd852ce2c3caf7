// Catching up after the gateway reconnects. The service does not replay what it pushed while the
// connection was down, so everything the user looks at is asked for again: the open conversation's
// newest messages (which bring its held messages to the service's state), its pins, the open
// server's detail, then the lists with their unread counts. An answer for a conversation, server or
// account the user has left by the time it arrives is dropped.

import type { ServiceEndpoints } from '../api/endpoints';
import type { MessageRecord, RecordId } from '../api/records';
import { latestOnly } from '../lib/latestOnly';
import type { ClientState } from '../store';

/** The service answers at most this many of a conversation's newest messages, and offers no paging. */
export const MESSAGE_PAGE_SIZE = 60;

/** What a catch-up needs to know of a message to place it. */
export type MessageMark = Pick<MessageRecord, 'id' | 'created_at'>;

/**
 * Per conversation, the newest message known to have come from the service itself: delivered live by
 * the gateway, or in a list answer. The user's own sends arrive by REST while the socket may be down,
 * so they never move it: everything before the anchor is known, anything after it may be missing.
 */
export interface SyncAnchors {
  noteDelivered(conversationId: RecordId, message: MessageMark): void;
  noteListed(conversationId: RecordId, page: readonly MessageMark[]): void;
  anchorOf(conversationId: RecordId): MessageMark | undefined;
  clear(): void;
}

const newer = (a: MessageMark, b: MessageMark) => a.created_at > b.created_at;

export function createSyncAnchors(): SyncAnchors {
  const anchors = new Map<RecordId, MessageMark>();
  const note = (conversationId: RecordId, mark: MessageMark) => {
    const current = anchors.get(conversationId);
    if (!current || !newer(current, mark)) anchors.set(conversationId, { id: mark.id, created_at: mark.created_at });
  };
  return {
    noteDelivered: note,
    noteListed(conversationId, page) {
      let newest: MessageMark | undefined;
      for (const mark of page) if (!newest || !newer(newest, mark)) newest = mark;
      if (newest) note(conversationId, newest);
    },
    anchorOf: (conversationId) => anchors.get(conversationId),
    clear: () => anchors.clear(),
  };
}

export interface CaughtUp {
  /** The held list brought to the service's state, oldest first. */
  list: MessageRecord[];
  /** The page's messages that were not held when the catch-up started. */
  missed: MessageRecord[];
  /** The first message after messages the page could not bring back; null when none are missing. */
  gapBefore: RecordId | null;
}

export interface CatchUpInput {
  /** The ids held when the catch-up started, before its page was asked for. */
  heldAtStart: ReadonlySet<RecordId>;
  /** The messages held now, oldest first (live ones may have arrived while the page was on its way). */
  held: readonly MessageRecord[];
  /** The service's newest messages, as answered. */
  page: readonly MessageRecord[];
  /** The newest message the service itself delivered before the drop. */
  anchor: MessageMark | undefined;
  /** Whether a held message is unchanged by the page's version, so the held object is kept. */
  same?: (held: MessageRecord, fresh: MessageRecord) => boolean;
  pageSize?: number;
}

function byCreation(a: MessageRecord, b: MessageRecord): number {
  return a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0;
}

/**
 * Brings the held list to the service's state. Within the page's reach (all of the conversation when
 * the page is not full, else from its oldest message on) the page is the truth: its messages replace
 * the held ones (contents, edits, reactions, receipts) and a message held at the start that it does
 * not carry was deleted. Messages older than the page's reach are kept as they are; when the anchor
 * lies among them, the page does not reach back to it and the messages between are missing: the gap
 * is marked before the page's oldest message instead of joining the two sides. Messages that arrived
 * live while the page was on its way are kept, and a held message removed meanwhile stays removed.
 */
export function caughtUpList(input: CatchUpInput): CaughtUp {
  const { heldAtStart, held, anchor } = input;
  const pageSize = input.pageSize ?? MESSAGE_PAGE_SIZE;
  const heldNow = new Map(held.map((m) => [m.id, m]));

  const seen = new Set<RecordId>();
  const page = input.page
    .filter((m) => {
      if (seen.has(m.id)) return false;
      seen.add(m.id);
      // Held when the catch-up started, gone now: deleted live after the page was answered.
      return !(heldAtStart.has(m.id) && !heldNow.has(m.id));
    })
    .sort(byCreation);
  const full = input.page.length >= pageSize;
  const oldest = page[0];
  const reaches = (m: MessageMark) => !full || (oldest !== undefined && m.created_at >= oldest.created_at);

  const before: MessageRecord[] = [];
  const after: MessageRecord[] = [];
  for (const m of held) {
    if (seen.has(m.id)) continue;
    // Arrived while the page was on its way: newer than anything the page could know of.
    if (!heldAtStart.has(m.id)) after.push(m);
    else if (!reaches(m)) before.push(m);
    // Otherwise the page reaches it and does not carry it: deleted while the socket was down.
  }
  const fresh = page.map((m) => {
    const mine = heldNow.get(m.id);
    return mine && input.same?.(mine, m) ? mine : m;
  });
  const tail = [...fresh, ...after].sort(byCreation);

  const anchorMissing = anchor !== undefined && !seen.has(anchor.id) && oldest !== undefined && anchor.created_at < oldest.created_at;
  const gapBefore = full && anchorMissing && before.length > 0 ? oldest.id : null;
  return {
    list: [...before, ...tail],
    missed: page.filter((m) => !heldAtStart.has(m.id)),
    gapBefore,
  };
}

export interface CatchUpDeps {
  state(): ClientState;
  api: Pick<ServiceEndpoints, 'listMessages' | 'markRead' | 'getServerDetail'>;
  /** The messages held for a conversation, oldest first. */
  heldMessages(conversationId: RecordId): readonly MessageRecord[];
  anchors: SyncAnchors;
  reloadPins(conversationId: RecordId): Promise<void>;
  /** The lists with their unread counts; answers false when they could not be had. */
  refreshLists(): Promise<boolean>;
  /** Whether the user is away from the window, so new messages stay unread. */
  isAway(): boolean;
  same?: CatchUpInput['same'];
}

/**
 * The catch-up answers whether it is done: false when a part of it could not be had (the service was
 * away or busy just then), so that it is run again; true also when the user has left what it was for.
 */
export function createReconnectCatchUp(deps: CatchUpDeps): () => Promise<boolean> {
  // A second reconnect while the first catch-up runs supersedes it.
  const latest = latestOnly<'catch-up'>();

  return async function catchUp() {
    const ticket = latest.start('catch-up');
    const start = deps.state();
    const account = start.user?.id ?? null;
    if (account === null) return true;
    const here = () => ticket.isCurrent() && deps.state().user?.id === account;
    const conversationId = start.activeConversationId;
    const serverId = start.activeServerId;

    const conversation = async (id: RecordId) => {
      const heldAtStart = deps.heldMessages(id);
      const anchor = deps.anchors.anchorOf(id) ?? heldAtStart.at(-1);
      void deps.reloadPins(id);
      let page: MessageRecord[];
      try {
        page = await deps.api.listMessages(id);
      } catch {
        return false;
      }
      if (!here() || deps.state().activeConversationId !== id) return true;
      const held = deps.heldMessages(id);
      const caught = caughtUpList({ heldAtStart: new Set(heldAtStart.map((m) => m.id)), held, page, anchor, same: deps.same });
      deps.anchors.noteListed(id, page);
      const previousGap = deps.state().messageGaps[id];
      // A gap marked by an earlier catch-up stays as long as its message is shown.
      const gapBefore = caught.gapBefore ?? (previousGap !== undefined && caught.list.some((m) => m.id === previousGap) ? previousGap : null);
      const unchanged = caught.list.length === held.length && caught.list.every((m, i) => m === held[i]);
      if (!unchanged || (previousGap ?? null) !== gapBefore) deps.state().setMessages(id, caught.list, gapBefore);
      const ownId = deps.state().user?.id;
      if (caught.missed.some((m) => m.sender_id !== ownId) && !deps.isAway()) {
        // Read before the lists are asked for, so the open conversation's count comes back as 0.
        await deps.api.markRead(id).catch(() => undefined);
      }
      return true;
    };

    const server = async (id: RecordId) => {
      let detail;
      try {
        detail = await deps.api.getServerDetail(id);
      } catch {
        return false;
      }
      if (here() && deps.state().activeServerId === id) deps.state().setActiveServerDetail(detail);
      return true;
    };

    const parts = await Promise.all([conversationId ? conversation(conversationId) : true, serverId ? server(serverId) : true]);
    const lists = here() ? await deps.refreshLists() : true;
    return !here() || (lists && parts.every(Boolean));
  };
}
