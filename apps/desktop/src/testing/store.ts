// A client store of its own for each test, with storage and page effects recorded, and small
// record builders. Never part of the page bundle.
import type { MessageRecord, ReactionEntry, UserRecord } from '../api/records';
import { createClientStore } from '../store/createClientStore';
import type { StoreEnvironment } from '../store/storeTypes';
import { MemoryStorage } from './memoryStorage';

export { MemoryStorage };

/**
 * The PIN digest cost of a test's store. A full-cost digest takes a noticeable part of a second of
 * CPU, more on a busy machine, and a test that stores a PIN and unlocks with it makes two or three;
 * the full cost is checked once, on a store made as the page makes it.
 */
const TEST_PIN_DIGEST_ITERATIONS = 1_000;

export function makeStore(stored: Record<string, string> = {}) {
  const storage = new MemoryStorage(stored);
  const calls = { clearMediaCache: 0, soundsEnabled: [] as boolean[] };
  const env: StoreEnvironment = {
    storage: () => storage,
    clearMediaCache: () => {
      calls.clearMediaCache += 1;
    },
    setSoundsEnabled: (on) => {
      calls.soundsEnabled.push(on);
    },
    pinDigestIterations: TEST_PIN_DIGEST_ITERATIONS,
  };
  const store = createClientStore(env);
  return { store, storage, calls, state: () => store.getState() };
}

export function message(id: string, extra: Partial<MessageRecord> = {}): MessageRecord {
  return {
    id,
    conversation_id: 'c1',
    sender_id: 'u2',
    content: `message ${id}`,
    message_type: 'text',
    attachments: [],
    reactions: [],
    reply_to_message_id: null,
    created_at: '2025-01-01T10:00:00Z',
    is_edited: false,
    delivered_count: 0,
    read_count: 0,
    ...extra,
  };
}

export function messages(count: number, prefix = 'm'): MessageRecord[] {
  return Array.from({ length: count }, (_, i) => message(`${prefix}${i + 1}`));
}

export function reaction(emoji_key: string, count: number, reacted_by_me: boolean): ReactionEntry {
  return { emoji_key, count, reacted_by_me };
}

export const me: UserRecord = {
  id: 'me',
  username: 'ada',
  display_name: 'Ada',
  email: 'ada@example.com',
  email_verified: true,
  avatar_url: null,
  banner_url: null,
  bio: '',
  has_phone: false,
  system_role: 'user',
  account_status: 'active',
};
