import { describe, expect, it } from 'vitest';
import type { CosmeticsRecord, ServerDetail } from '../api/records';
import { makeStore, me, message } from '../testing/store';

// Ids are opaque texts: one that happens to name a member every object inherits must name only its
// own conversation, user, server or channel.
const MEMBER_NAMES = ['constructor', '__proto__', 'toString', 'hasOwnProperty', 'valueOf'];

const cosmetics = (user_id: string): CosmeticsRecord => ({
  user_id,
  avatar_frame_css: 'neon',
  nameplate_css: null,
  chat_bubble_css: null,
  badge_label: null,
  custom_status_emoji: '',
  custom_status_text: '',
  game_activity: '',
});

function serverWith(id: string): ServerDetail {
  return {
    id,
    name: 'Klan',
    channels: [
      { id, name: 'genel', kind: 'text', conversation_id: id },
      { id: `${id}-ses`, name: 'Lobi', kind: 'voice', voice_participants: [] },
    ],
    members: [{ user_id: id, username: id, display_name: id, avatar_url: null, presence: 'online' }],
    roles: [],
  };
}

describe.each(MEMBER_NAMES)('the id "%s"', (id) => {
  it('names no conversation and no typing list before one is held', () => {
    const { state } = makeStore();
    expect(state().messagesByConv[id]).toBeUndefined();
    expect(state().typingByConv[id]).toBeUndefined();
    expect(state().cosmeticsByUser[id]).toBeUndefined();
    expect(state().translations[id]).toBeUndefined();
  });

  it('holds a conversation of its own: messages, edits, reactions, receipts and typing', () => {
    const { state } = makeStore();
    state().setUser(me);
    state().setMessages('c1', [message('m1')]);
    state().appendMessage(id, message(id, { conversation_id: id }));
    state().appendMessage(id, message('m2', { conversation_id: id }));
    state().updateMessageContent(id, id, 'düzenlendi');
    state().applyReactionEvent(id, id, id, '🔥', 'add');
    state().applyReceiptEvent(id, 'm2', 'read');
    state().removeMessage(id, 'm2');
    state().addTypingUser(id, id);

    expect(state().messagesByConv[id]).toEqual([
      expect.objectContaining({ id, content: 'düzenlendi', reactions: [{ emoji_key: '🔥', count: 1, reacted_by_me: false }], read_count: 1 }),
    ]);
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
    expect(Object.keys(state().messagesByConv).sort()).toEqual(['c1', id].sort());
    expect(state().typingByConv[id]).toEqual([id]);
    state().clearTypingUser(id, id);
    expect(state().typingByConv[id]).toEqual([]);
  });

  it('keeps its conversation through game mode, which cuts every list', () => {
    const { state } = makeStore();
    state().setMessages(id, [message('m1', { conversation_id: id })]);
    state().setGameMode(true);
    expect(state().messagesByConv[id].map((m) => m.id)).toEqual(['m1']);
    expect(Object.keys(state().messagesByConv)).toEqual([id]);
  });

  it('is a user of its own: cosmetics from the directory and from live updates', () => {
    const { state } = makeStore();
    state().setCosmeticsDirectory([cosmetics(id)]);
    expect(state().cosmeticsByUser[id]).toEqual(cosmetics(id));
    state().upsertUserCosmetics({ ...cosmetics(id), badge_label: 'MVP' });
    state().upsertUserCosmetics(cosmetics('u2'));
    expect(state().cosmeticsByUser[id].badge_label).toBe('MVP');
    expect(Object.keys(state().cosmeticsByUser).sort()).toEqual(['u2', id].sort());
  });

  it('is a message of its own for a translation', () => {
    const { state } = makeStore();
    state().toggleTranslation(id, 'çeviri');
    expect(state().translations[id]).toBe('çeviri');
    state().toggleTranslation(id, 'çeviri');
    expect(state().translations[id]).toBeUndefined();
  });

  it('is a server and channel of its own: voice states and presence reach them', () => {
    const { state } = makeStore();
    state().setActiveServer(id, serverWith(id));
    state().applyVoiceStateEvent({ user_id: id, channel_id: `${id}-ses`, muted: true, deafened: false, streaming: false });
    state().applyPresenceUpdate(id, 'dnd');
    const detail = state().activeServerDetail;
    expect(detail?.channels[1].voice_participants?.map((p) => [p.user_id, p.muted])).toEqual([[id, true]]);
    expect(detail?.members[0].presence).toBe('dnd');
    expect(state().activeServerId).toBe(id);
  });
});
