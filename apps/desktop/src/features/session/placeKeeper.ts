// Where the signed-in user is (the open server and conversation) and what they have typed in each
// conversation's composer, kept in session storage for each account. When the host loads the page
// again after its renderer died, the user signs in again after the service ended the session, or
// they switch to another account and back, they come back to the same place with the same drafts.
// Session storage does not outlive the application, and a deliberate sign-out empties the
// account's part; no token or other secret is ever written here.

import type { RecordId } from '../../api/records';
import { SESSION_KEYS } from '../../lib/storageKeys';
import type { ClientState, ShellNavigation } from '../../store';

export const PLACE_KEY = SESSION_KEYS.place;

/** Drafts longer than this are stored cut, so a pasted book cannot fill the storage. */
const MAX_DRAFT_CHARS = 20_000;
/** Conversations whose drafts are kept; the ones typed in longest ago go first. */
const MAX_DRAFTS = 50;
/** Accounts whose places are kept; the one used longest ago goes first. */
const MAX_ACCOUNTS = 8;

export interface KeptPlace {
  userId: RecordId;
  serverId: RecordId | null;
  conversationId: RecordId | null;
  channelName: string | null;
  /** Per conversation, the composer's unsent text; insertion order is the order typed in. */
  drafts: Map<RecordId, string>;
  /**
   * Per conversation, text on its way to the service and not yet confirmed: a page loaded again
   * after its renderer died finds it here and gives it back as a draft.
   */
  sending: Map<RecordId, string>;
}

type PlaceState = Pick<ClientState, 'user' | 'activeServerId' | 'activeConversationId' | 'activeChannelName' | 'draft' | 'setDraft'>;

export interface PlaceKeeperDeps {
  storage(): Storage | null;
  state(): PlaceState;
  subscribe(listener: (state: PlaceState, previous: PlaceState) => void): () => void;
}

/** How the kept place is opened again. */
export type PlaceOpening = Pick<ShellNavigation, 'openServer' | 'openConversation'>;

const isId = (value: unknown): value is string => typeof value === 'string' && value !== '';
const idOrNull = (value: unknown): string | null => (isId(value) ? value : null);

/** The kept places, one per account, the most recently used last; what does not read as one is left out. */
export function decodePlaces(text: string | null): KeptPlace[] {
  if (text === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const places = new Map<RecordId, KeptPlace>();
  for (const entry of parsed) {
    const place = decodePlace(entry);
    if (place === null) continue;
    places.delete(place.userId);
    places.set(place.userId, place);
  }
  return [...places.values()];
}

/** Texts by conversation; entries that do not read as one, and empty texts, are left out. */
function decodeTexts(entries: unknown): Map<RecordId, string> {
  const texts = new Map<RecordId, string>();
  if (!Array.isArray(entries)) return texts;
  for (const entry of entries) {
    if (Array.isArray(entry) && isId(entry[0]) && typeof entry[1] === 'string' && entry[1] !== '') texts.set(entry[0], entry[1]);
  }
  return texts;
}

/** One account's kept place, or null when it does not read as one. */
export function decodePlace(parsed: unknown): KeptPlace | null {
  if (typeof parsed !== 'object' || parsed === null) return null;
  const record = parsed as Record<string, unknown>;
  if (!isId(record.userId)) return null;
  return {
    userId: record.userId,
    serverId: idOrNull(record.serverId),
    conversationId: idOrNull(record.conversationId),
    channelName: typeof record.channelName === 'string' ? record.channelName : null,
    drafts: decodeTexts(record.drafts),
    sending: decodeTexts(record.sending),
  };
}

export function encodePlaces(places: KeptPlace[]): string {
  return JSON.stringify(
    places.map((place) => ({
      userId: place.userId,
      serverId: place.serverId,
      conversationId: place.conversationId,
      channelName: place.channelName,
      drafts: [...place.drafts].map(([id, text]) => [id, text.slice(0, MAX_DRAFT_CHARS)]),
      sending: [...place.sending].map(([id, text]) => [id, text.slice(0, MAX_DRAFT_CHARS)]),
    })),
  );
}

export interface PlaceKeeper {
  /** Brings the account back to its kept place, then keeps following it; answers how to stop. */
  start(userId: RecordId, opening: PlaceOpening): () => void;
  /** A deliberate sign-out: nothing of the account is kept. */
  forget(userId: RecordId): void;
  /**
   * Stops following the account now, its place kept as it is: an account switch empties the store
   * of the account's data before the page stops its work, and that emptied store is no place of its.
   */
  release(userId: RecordId): void;
  /**
   * Changes the conversation's draft of an account (the composer's text while that account is
   * followed and the conversation open), as text that could not be sent is given back. Answers
   * whether it was changed: nothing is kept for an account with no kept place, one that signed out.
   */
  keepDraft(userId: RecordId, conversationId: RecordId, update: (draft: string) => string): boolean;
  /**
   * Keeps a text being sent until the service has confirmed it (or it was given back): answers the
   * release. Should the page die meanwhile, the next one finds the text as the conversation's draft.
   */
  holdSending(userId: RecordId, conversationId: RecordId, text: string): () => void;
}

/** A conversation's draft becomes the newest kept; an empty one is dropped, the oldest past the bound too. */
function putDraft(place: KeptPlace, conversationId: RecordId, draft: string): void {
  place.drafts.delete(conversationId);
  if (draft !== '') place.drafts.set(conversationId, draft);
  while (place.drafts.size > MAX_DRAFTS) place.drafts.delete(place.drafts.keys().next().value as RecordId);
}

export function createPlaceKeeper(deps: PlaceKeeperDeps): PlaceKeeper {
  /** The account being followed and its place, while one is. */
  let followed: { userId: RecordId; place: KeptPlace; keep: (state: PlaceState) => void; stop: () => void } | null = null;
  /**
   * Every account's place, read from storage once: only this page writes there, so the list held
   * here stays what is stored, and typing does not read every account's drafts back each time.
   */
  let places: KeptPlace[] | null = null;
  const readAll = () => {
    if (places === null) {
      try {
        places = decodePlaces(deps.storage()?.getItem(PLACE_KEY) ?? null);
      } catch {
        places = [];
      }
      // Sends still unconfirmed when the last page died never got an answer: their texts come back
      // as drafts, in front of what was typed there since.
      for (const place of places) {
        for (const [conversationId, text] of place.sending) {
          const since = place.drafts.get(conversationId) ?? '';
          putDraft(place, conversationId, since === '' ? text : `${text}\n${since}`);
        }
        place.sending.clear();
      }
    }
    return places;
  };
  const read = (userId: RecordId) => readAll().find((place) => place.userId === userId) ?? null;
  const writeAll = (next: KeptPlace[]) => {
    places = next.slice(-MAX_ACCOUNTS);
    try {
      if (places.length === 0) deps.storage()?.removeItem(PLACE_KEY);
      else deps.storage()?.setItem(PLACE_KEY, encodePlaces(places));
    } catch {
      // A full or refused storage keeps nothing; the app works on without it.
    }
  };
  /** The account's place becomes the most recently used; the other accounts' stay as they were. */
  const write = (place: KeptPlace) => writeAll([...readAll().filter((other) => other.userId !== place.userId), place]);

  return {
    start(userId, opening) {
      const kept = read(userId);
      const place: KeptPlace = kept ?? { userId, serverId: null, conversationId: null, channelName: null, drafts: new Map(), sending: new Map() };
      let restoring = place.serverId !== null || place.conversationId !== null;
      let stopped = false;

      const offerDraft = (state: PlaceState) => {
        const id = state.activeConversationId;
        const text = id === null ? undefined : place.drafts.get(id);
        if (text !== undefined && state.draft === '') state.setDraft(text);
      };

      const keep = (state: PlaceState) => {
        // While the kept place is being opened again, the steps on the way there are not kept.
        if (!restoring) {
          place.serverId = state.activeServerId;
          place.conversationId = state.activeConversationId;
          place.channelName = state.activeChannelName;
        }
        write(place);
      };

      const follow = (state: PlaceState, previous: PlaceState) => {
        if (state.user?.id !== userId) return;
        const switched = state.activeConversationId !== previous.activeConversationId;
        const moved = switched || state.activeServerId !== previous.activeServerId || state.activeChannelName !== previous.activeChannelName;
        // Most changes of the store (messages, presence) touch nothing kept here.
        if (!moved && state.draft === previous.draft) return;
        const id = state.activeConversationId;
        // A draft belongs to the conversation it was typed in; opening another one moves nothing.
        if (id !== null && !switched && state.draft !== previous.draft) putDraft(place, id, state.draft);
        // The composer holds the open conversation's own draft: text typed for one conversation left
        // on screen in another would be sent there with a press of Enter, and editing it would
        // replace that conversation's kept draft unseen.
        if (switched) {
          const shown = id === null ? '' : (place.drafts.get(id) ?? '');
          if (state.draft !== shown) state.setDraft(shown);
        }
        keep(state);
      };
      const unsubscribe = deps.subscribe(follow);

      const restore = async () => {
        const { serverId, conversationId, channelName } = place;
        try {
          if (serverId !== null) await opening.openServer(serverId);
          const state = deps.state();
          if (!stopped && conversationId !== null && state.user?.id === userId && state.activeConversationId !== conversationId) {
            await opening.openConversation(conversationId, channelName);
          }
        } catch {
          // A place that cannot be opened again leaves the user where the shell starts.
        }
        restoring = false;
        if (stopped) return;
        const state = deps.state();
        if (state.user?.id !== userId) return;
        offerDraft(deps.state());
        keep(deps.state());
      };
      if (restoring) void restore();
      // Kept at once, so text given back after a switch to another account has a place to wait in.
      else write(place);
      const stop = () => {
        stopped = true;
        if (followed === current) followed = null;
        unsubscribe();
      };
      const current = { userId, place, keep, stop };
      followed = current;
      return stop;
    },

    release(userId) {
      if (followed?.userId === userId) followed.stop();
    },

    keepDraft(userId, conversationId, update) {
      const state = deps.state();
      // The page stops following an account a moment after the store lets it go: until then the
      // store's emptied state is no place of that account's, and must not replace the kept one.
      if (followed?.userId !== userId || state.user?.id !== userId) {
        // The session ended, or the user switched to another account, while the send was on its
        // way: the place kept for that account's return takes the text (a deliberate sign-out
        // forgot it, and keeps nothing).
        const kept = read(userId);
        if (kept === null) return false;
        putDraft(kept, conversationId, update(kept.drafts.get(conversationId) ?? ''));
        write(kept);
        return true;
      }
      const { place } = followed;
      // The open conversation's draft is the composer's text; setting it lets the follower keep it.
      if (state.activeConversationId === conversationId) {
        state.setDraft(update(state.draft));
        return true;
      }
      putDraft(place, conversationId, update(place.drafts.get(conversationId) ?? ''));
      followed.keep(state);
      return true;
    },

    holdSending(userId, conversationId, text) {
      const place = followed?.userId === userId ? followed.place : read(userId);
      if (place === null) return () => undefined;
      place.sending.set(conversationId, text);
      write(place);
      return () => {
        // Forgotten meanwhile (a deliberate sign-out): nothing of the account is written again.
        const current = read(userId);
        if (current === null || current.sending.get(conversationId) !== text) return;
        current.sending.delete(conversationId);
        write(current);
      };
    },

    forget(userId) {
      writeAll(readAll().filter((place) => place.userId !== userId));
    },
  };
}
