import { describe, expect, it } from 'vitest';
import { apiErrorFromAnswer } from '../api/apiError';
import { ANNOUNCED_TEXT_MAX } from '../lib/boundedText';
import type { ConversationSummary, CosmeticsRecord, FriendEntry, ServerDetail, VoiceParticipant } from '../api/records';
import type { VoiceStateEvent } from './serversSlice';
import { makeStore, me, message } from '../testing/store';

const participant = (user_id: string, channel_id: string): VoiceParticipant => ({
  user_id,
  channel_id,
  muted: false,
  deafened: false,
  streaming: false,
  stream_resolution: null,
});

function server(): ServerDetail {
  return {
    id: 's1',
    name: 'Oyuncular',
    channels: [
      { id: 'text1', name: 'genel', kind: 'text', conversation_id: 'c9' },
      { id: 'A', name: 'Lobi', kind: 'voice', voice_participants: [participant('u1', 'A'), participant('u2', 'A')] },
      { id: 'B', name: 'Maç', kind: 'voice', voice_participants: [participant('u3', 'B')] },
      { id: 'C', name: 'Boş', kind: 'voice' },
    ],
    members: [
      { user_id: 'u1', username: 'u1', display_name: 'Bir', avatar_url: null, presence: 'online' },
      { user_id: 'u2', username: 'u2', display_name: 'İki', avatar_url: null, presence: 'idle' },
    ],
    roles: [],
  };
}

const voiceEvent = (extra: Partial<VoiceStateEvent>): VoiceStateEvent => ({
  user_id: 'u1',
  channel_id: 'B',
  muted: true,
  deafened: false,
  streaming: true,
  ...extra,
});

const roster = (detail: ServerDetail | null) =>
  Object.fromEntries(
    (detail?.channels ?? []).filter((c) => c.kind === 'voice').map((c) => [c.id, (c.voice_participants ?? []).map((p) => p.user_id)]),
  );

describe('applyVoiceStateEvent', () => {
  it.each([
    ['a move from A to B leaves the user only in B, at the end', voiceEvent({}), { A: ['u2'], B: ['u3', 'u1'], C: [] }],
    ['leave true takes the user out of every channel', voiceEvent({ channel_id: 'A', leave: true }), { A: ['u2'], B: ['u3'], C: [] }],
    ['leave false is a join', voiceEvent({ channel_id: 'C', leave: false }), { A: ['u2'], B: ['u3'], C: ['u1'] }],
    ['a state change in the same channel moves the entry to the end', voiceEvent({ channel_id: 'A' }), { A: ['u2', 'u1'], B: ['u3'], C: [] }],
    ['a channel of another server only removes the user here', voiceEvent({ channel_id: 'elsewhere' }), { A: ['u2'], B: ['u3'], C: [] }],
    ['a text channel id is never joined', voiceEvent({ channel_id: 'text1' }), { A: ['u2'], B: ['u3'], C: [] }],
  ])('%s', (_name, event, expected) => {
    const { state } = makeStore();
    state().setActiveServer('s1', server());
    state().applyVoiceStateEvent(event);
    expect(roster(state().activeServerDetail)).toEqual(expected);
  });

  it('the new entry carries the event fields, with no resolution as null', () => {
    const { state } = makeStore();
    state().setActiveServer('s1', server());
    state().applyVoiceStateEvent(voiceEvent({ stream_resolution: undefined }));
    state().applyVoiceStateEvent(voiceEvent({ user_id: 'u9', stream_resolution: '1080p60' }));
    const b = state().activeServerDetail?.channels.find((c) => c.id === 'B');
    expect(b?.voice_participants?.slice(1)).toEqual([
      { user_id: 'u1', channel_id: 'B', muted: true, deafened: false, streaming: true, stream_resolution: null },
      { user_id: 'u9', channel_id: 'B', muted: true, deafened: false, streaming: true, stream_resolution: '1080p60' },
    ]);
  });

  it('with no server open nothing changes', () => {
    const { store, state } = makeStore();
    const before = store.getState();
    state().applyVoiceStateEvent(voiceEvent({}));
    expect(store.getState()).toBe(before);
  });
});

describe('applyPresenceUpdate', () => {
  const friend = (peer_id: string): FriendEntry => ({
    id: `f-${peer_id}`,
    peer_id,
    peer_username: peer_id,
    peer_display_name: peer_id,
    peer_avatar_url: null,
    peer_presence: 'offline',
    status: 'accepted',
    incoming: false,
  });
  const conversation = (id: string, userIds: string[]): ConversationSummary => ({
    id,
    kind: 'group_dm',
    title: null,
    members: userIds.map((user_id) => ({ user_id, username: user_id, display_name: user_id, avatar_url: null, presence: 'offline' })),
    unread_count: 0,
    last_message_preview: '',
  });

  it('reaches friends, conversation members and the open server members of that user only', () => {
    const { state } = makeStore();
    state().setFriends([friend('u1'), friend('u2')]);
    state().setConversations([conversation('c1', ['me', 'u1']), conversation('c2', ['me', 'u2']), conversation('c3', ['u1', 'u2'])]);
    state().setActiveServer('s1', server());
    const untouched = state().conversations[1];
    state().applyPresenceUpdate('u1', 'in_game');
    const s = state();
    expect(s.friends.map((f) => f.peer_presence)).toEqual(['in_game', 'offline']);
    expect(s.conversations.map((c) => c.members.map((m) => `${m.user_id}:${m.presence}`))).toEqual([
      ['me:offline', 'u1:in_game'],
      ['me:offline', 'u2:offline'],
      ['u1:in_game', 'u2:offline'],
    ]);
    expect(s.conversations[1]).toBe(untouched);
    expect(s.activeServerDetail?.members.map((m) => m.presence)).toEqual(['in_game', 'idle']);
  });

  it('with no server open it still updates friends', () => {
    const { state } = makeStore();
    state().setFriends([friend('u1')]);
    state().applyPresenceUpdate('u1', 'dnd');
    expect(state().friends[0].peer_presence).toBe('dnd');
    expect(state().activeServerDetail).toBeNull();
  });
});

describe('navigation', () => {
  it.each([
    ['an id with a detail sets both', 's2', true, { activeServerId: 's2', detail: 'new' }],
    ['an id without a detail keeps the open detail', 's2', false, { activeServerId: 's2', detail: 'old' }],
    ['null without a detail clears it', null, false, { activeServerId: null, detail: null }],
  ])('setActiveServer: %s', (_name, id, withDetail, expected) => {
    const { state } = makeStore();
    const old = server();
    const fresh = { ...server(), id: 's2' };
    state().setActiveServer('s1', old);
    state().setActiveServer(id, withDetail ? fresh : undefined);
    const detail = state().activeServerDetail;
    expect({ activeServerId: state().activeServerId, detail: detail === old ? 'old' : detail === fresh ? 'new' : detail }).toEqual(expected);
  });

  it('setActiveConversation defaults the label to null', () => {
    const { state } = makeStore();
    state().setActiveConversation('c1', 'genel');
    state().setActiveConversation('c2');
    expect(state()).toMatchObject({ activeConversationId: 'c2', activeChannelName: null });
  });

});

describe('people, telemetry and voice', () => {
  const cosmetics = (user_id: string, badge: string): CosmeticsRecord => ({
    user_id,
    avatar_frame_css: null,
    nameplate_css: null,
    chat_bubble_css: null,
    badge_label: badge,
    custom_status_emoji: '',
    custom_status_text: '',
    game_activity: '',
  });

  it('the cosmetics directory is keyed by user, a later entry winning; an upsert replaces one', () => {
    const { state } = makeStore();
    state().setCosmeticsDirectory([cosmetics('u1', 'a'), cosmetics('u2', 'b'), cosmetics('u1', 'c')]);
    state().upsertUserCosmetics(cosmetics('u2', 'd'));
    expect(Object.fromEntries(Object.entries(state().cosmeticsByUser).map(([k, v]) => [k, v.badge_label]))).toEqual({ u1: 'c', u2: 'd' });
  });
});

describe('refreshUser', () => {
  const renamed = { ...me, display_name: 'Ada Yeni' };
  const other = { ...me, id: 'other', username: 'mert', display_name: 'Mert' };

  it.each([
    ['the same account is signed in: the fresh record replaces the held one', me, renamed, renamed, true],
    ['another account signed in meanwhile: it keeps its own record', other, renamed, other, false],
    ['signed out meanwhile: nobody is signed in again', null, renamed, null, false],
  ])('%s', (_, signedIn, answer, shown, kept) => {
    const { state } = makeStore();
    state().setUser(signedIn);
    expect(state().refreshUser(answer)).toBe(kept);
    expect(state().user).toEqual(shown);
  });
});

describe('resetAll', () => {
  it('clears the account and keeps the device: cosmetics, preferences, game mode, telemetry, toast', () => {
    const { state, storage } = makeStore({ tomiza_theme: 'sky' });
    const s = state();
    s.setUser(me);
    s.setGameMode(true);
    s.patchClientPrefs({ streamerMode: true, dataSaverMode: true, uiZoomPercent: 120 });
    s.setActiveServer('s1', server());
    s.setActiveConversation('c1', 'genel');
    s.setConversations([{ id: 'c1', kind: 'dm', title: null, members: [], unread_count: 0 }]);
    s.setServers([{ id: 's1', name: 'Oyuncular', member_count: 3 }]);
    s.setFriends([]);
    s.appendMessage('c1', message('m1'));
    s.addTypingUser('c1', 'u2');
    s.setCosmeticsDirectory([
      { user_id: 'me', avatar_frame_css: 'cyber-neon', nameplate_css: null, chat_bubble_css: null, badge_label: null, custom_status_emoji: '', custom_status_text: '', game_activity: '' },
    ]);
    s.setTelemetry({ ramMb: 50, osName: 'Linux', wsPingMs: 9 });
    s.patchVoice({ connected: true, pttKey: 'F1', entranceSound: 'cyber', muted: true, remoteMembers: [{ identity: 'u2', name: 'İki', isSpeaking: true, volumePercent: 80 }] });
    s.setModal('friends');
    s.showToast('info', 'Çıkış yapıldı.');
    const stored = storage.snapshot();

    state().resetAll();

    expect(state()).toMatchObject({
      user: null,
      activeServerId: null,
      activeConversationId: null,
      activeChannelName: null,
      conversations: [],
      servers: [],
      activeServerDetail: null,
      messagesByConv: {},
      typingByConv: {},
      friends: [],
      modal: null,
      gameMode: true,
      streamerMode: true,
      dataSaverMode: true,
      theme: 'sky',
      uiZoomPercent: 120,
      ramMb: 50,
      osName: 'Linux',
      wsPingMs: 9,
      toast: { kind: 'info', text: 'Çıkış yapıldı.' },
    });
    expect(Object.keys(state().cosmeticsByUser)).toEqual(['me']);
    expect(state().voice).toEqual(makeStore().state().voice);
    expect(state().voice).toMatchObject({ pttKey: 'Mouse4', entranceSound: 'default', connected: false, remoteMembers: [] });
    expect(storage.snapshot()).toEqual(stored);
  });

  it('a reset voice state shares no arrays with the defaults of another store', () => {
    const a = makeStore();
    a.state().resetAll();
    a.state().voice.remoteMembers.push({ identity: 'x', name: 'x', isSpeaking: false, volumePercent: 100 });
    expect(makeStore().state().voice.remoteMembers).toEqual([]);
  });
});

describe('what the live regions read out', () => {
  it('a toast says a few lines of a refusal of a megabyte, a plain text stays whole', () => {
    const s = makeStore().state;
    s().showFailure(apiErrorFromAnswer(400, JSON.stringify({ message: 'x'.repeat(1_000_000) })), 'Olmadı.');
    expect(s().toast?.text).toBe(`${'x'.repeat(ANNOUNCED_TEXT_MAX)}…`);
    s().showToast('info', 'Çıkış yapıldı.');
    expect(s().toast?.text).toBe('Çıkış yapıldı.');
  });
});

describe('conversationSwitched', () => {
  it('leaves everything of the last conversation behind and carries over only the composer state', () => {
    const { store, state } = makeStore();
    const reply = message('m1');
    const poll = { id: 'p1' } as Parameters<ReturnType<typeof state>['setPolls']>[0][number];
    const file = new File(['x'], 'a.png');
    const s = state();
    s.setDraft('yarım kalan');
    s.setReplyTarget(reply);
    s.setEditing({ messageId: 'm1', text: 'eski' });
    s.setForwardSource(reply);
    s.setPins([{ message_id: 'm1', sender_display_name: 'Zeynep', preview_text: 'selam' }]);
    s.setPinPanelOpen(true);
    s.setPolls([poll]);
    s.pollCreated(poll);
    s.toggleTranslation('m1', 'hello');
    s.selectEmojiSet('games');
    s.openEmojiPicker('m1');
    s.setGifPanelOpen(true);
    s.setPollFormOpen(true);
    s.setSchedulePanelOpen(true);
    s.setStudioFile(file);
    s.setSilentSending(true);
    s.setUploadBusy(true);

    state().conversationSwitched();

    const after = store.getState();
    expect(after).toMatchObject({
      draft: 'yarım kalan',
      gifPanelOpen: true,
      schedulePanelOpen: true,
      studioFile: file,
      silentSending: true,
      uploadBusy: true,
      replyTarget: null,
      editing: null,
      forwardSource: null,
      pins: [],
      pinPanelOpen: false,
      polls: [],
      freshPoll: null,
      pollFormOpen: false,
      emojiPicker: { open: false, setId: 'games', targetId: null },
    });
    expect(Object.keys(after.translations)).toEqual([]);
  });
});
