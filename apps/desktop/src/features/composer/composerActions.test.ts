import { describe, expect, it } from 'vitest';
import { ApiError } from '../../api/apiError';
import { fakeEndpoints, makeStore, me, message, settle } from '../../testing';
import { deferred } from '../../testing/dialogTestSupport';
import { createComposerActions, KEPT_ELSEWHERE, keptForAccount } from './composerActions';

function setup(api = fakeEndpoints(), now = () => 10_000, keeps = true) {
  const { store, state } = makeStore();
  state().setUser(me);
  state().setActiveConversation('c1', 'Zeynep');
  const kept: [string, string, string][] = [];
  const keepDraft = (userId: string, conversationId: string, update: (draft: string) => string) => {
    if (keeps) kept.push([userId, conversationId, update('önceki')]);
    return keeps;
  };
  let keys = 0;
  const newKey = () => `key-${++keys}`;
  const held: string[] = [];
  const holdSending = (userId: string, conversationId: string, text: string) => {
    held.push(`hold ${userId} ${conversationId} ${text}`);
    return () => held.push(`release ${conversationId}`);
  };
  return { store, state, api, kept, held, actions: createComposerActions({ api, store, now, keepDraft, holdSending, newKey }) };
}

describe('a text given back after a failed send', () => {
  /** A service that stores the first send of each key and whose first answer is lost on the way. */
  function lossyService() {
    const stored = new Map<string, ReturnType<typeof message>>();
    let answers = 0;
    const api = fakeEndpoints({
      sendMessage: async (conversationId: string, body: { content: string }, key: string) => {
        const record = stored.get(key) ?? message(`m${stored.size + 1}`, { conversation_id: conversationId, sender_id: me.id, content: body.content });
        stored.set(key, record);
        answers += 1;
        if (answers === 1) throw new Error('Failed to fetch');
        return record;
      },
    });
    return { api, stored };
  }

  it('sent again unchanged reuses its key, so the service stores it once', async () => {
    const { api, stored } = lossyService();
    const { state, actions } = setup(api);
    state().setDraft('bir kere');
    await actions.sendDraft();
    expect(state().draft).toBe('bir kere');
    expect(state().toast).toEqual({ kind: 'error', text: 'Mesaj gönderilemedi.' });
    await actions.sendDraft();
    expect(api.calls.sendMessage.map((call) => call[2])).toEqual(['key-1', 'key-1']);
    expect(stored.size).toBe(1);
    expect(state().messagesByConv.c1.map((m) => m.content)).toEqual(['bir kere']);
  });

  it.each([
    ['a changed text', () => undefined, 'başka metin'],
    ['the same text as a reply', (t: ReturnType<typeof setup>) => t.state().setReplyTarget(message('m0')), 'aynı'],
    ['the same text after it was stored meanwhile', (t: ReturnType<typeof setup>) => t.state().appendMessage('c1', message('echo', { sender_id: me.id, content: 'aynı' })), 'aynı'],
  ])('%s is a new send with a new key', async (_name, meanwhile, second) => {
    const t = setup(fakeEndpoints({ sendMessage: async () => Promise.reject(new Error('Failed to fetch')) }));
    t.state().setDraft('aynı');
    await t.actions.sendDraft();
    meanwhile(t);
    t.state().setDraft(second);
    await t.actions.sendDraft();
    expect(t.api.calls.sendMessage.map((call) => call[2])).toEqual(['key-1', 'key-2']);
  });

  it('is no longer a failure once its row arrives: it leaves the composer, with the failure\'s words', async () => {
    const t = setup(fakeEndpoints({ sendMessage: async () => Promise.reject(new Error('Failed to fetch')) }));
    t.state().appendMessage('c1', message('old', { sender_id: me.id, content: 'tamam' }));
    t.state().setDraft('tamam');
    await t.actions.sendDraft();
    t.state().setDraft(`${t.state().draft}\nsonra yazılan`);
    // An older copy of the same words, or someone else's, says nothing about this send.
    t.state().appendMessage('c1', message('theirs', { content: 'tamam' }));
    expect(t.state().draft).toBe('tamam\nsonra yazılan');
    t.state().appendMessage('c1', message('stored', { sender_id: me.id, content: 'tamam' }));
    expect(t.state().draft).toBe('sonra yazılan');
    expect(t.state().toast).toBeNull();
  });

  it('whose row arrived before the failure was no failure: nothing comes back, nothing is said', async () => {
    const send = deferred<never>();
    const t = setup(fakeEndpoints({ sendMessage: () => send.promise }));
    t.state().setDraft('geldi bile');
    const sending = t.actions.sendDraft();
    t.state().appendMessage('c1', message('echo', { sender_id: me.id, content: 'geldi bile' }));
    send.reject(new Error('Failed to fetch'));
    await sending;
    expect(t.state().draft).toBe('');
    expect(t.state().toast).toBeNull();
  });

  it('arriving while another conversation is open, it leaves that conversation\'s kept draft', async () => {
    const t = setup(fakeEndpoints({ sendMessage: async () => Promise.reject(new Error('Failed to fetch')) }));
    t.state().setDraft('orada kalmasın');
    await t.actions.sendDraft();
    t.state().setActiveConversation('c2', 'Ayşe');
    t.state().appendMessage('c1', message('stored', { sender_id: me.id, content: 'orada kalmasın' }));
    expect(t.kept).toEqual([[me.id, 'c1', 'önceki']]);
  });
});

describe('sendDraft', () => {
  it.each([
    ['confirmed', () => Promise.resolve(message('m1', { sender_id: me.id, content: 'bekle' }))],
    ['refused', () => Promise.reject(new ApiError(500, 'boom', 'Sunucu hatası (500)'))],
  ])('keeps the text for a renderer crash from Enter until the send is %s', async (_name, answer) => {
    const send = deferred<void>();
    const t = setup(fakeEndpoints({ sendMessage: () => send.promise.then(answer) }));
    t.state().setDraft('bekle');
    const sending = t.actions.sendDraft();
    expect(t.held).toEqual([`hold ${me.id} c1 bekle`]);
    expect(t.state().draft).toBe('');
    send.resolve();
    await sending;
    expect(t.held).toEqual([`hold ${me.id} c1 bekle`, 'release c1']);
  });

  it('puts a failed text back in front of what was typed meanwhile, without the silent prefix', async () => {
    const send = deferred<never>();
    const api = fakeEndpoints({ sendMessage: () => send.promise });
    const { state, actions } = setup(api);
    state().setSilentSending(true);
    state().setDraft('  gg  ');
    const sending = actions.sendDraft();
    expect(state().draft).toBe('');
    expect(api.calls.sendMessage[0]).toEqual(['c1', { content: '🔕 [Sessiz] gg', message_type: 'text', reply_to_message_id: undefined }, 'key-1']);
    state().setDraft('wp');
    send.reject(new ApiError(500, 'boom', 'Sunucu hatası (500)'));
    await sending;
    expect(state().draft).toBe('gg\nwp');
    expect(state().toast).toEqual({ kind: 'error', text: 'Sunucu hatası (500)' });
  });

  it.each([
    ['kept as its draft', new Error('offline'), true, [[me.id, 'c1', 'gitmesin\nönceki']], `Mesaj gönderilemedi. ${KEPT_ELSEWHERE}`],
    ['kept, with the service\'s reason', new ApiError(500, 'boom', 'Sunucu hatası (500)'), true, [[me.id, 'c1', 'gitmesin\nönceki']], `Sunucu hatası (500). ${KEPT_ELSEWHERE}`],
    ['not keepable', new Error('offline'), false, [], 'Mesaj gönderilemedi.'],
  ])('keeps a failed text out of a conversation opened while it was sending (%s)', async (_case, error, keeps, kept, toast) => {
    const send = deferred<never>();
    const t = setup(fakeEndpoints({ sendMessage: () => send.promise }), () => 10_000, keeps);
    t.state().setDraft('  gitmesin ');
    const sending = t.actions.sendDraft();
    t.state().setActiveConversation('c2', 'Ayşe');
    t.state().setDraft('başka');
    send.reject(error);
    await sending;
    expect(t.state().draft).toBe('başka');
    expect(t.kept).toEqual(kept);
    expect(t.state().toast).toEqual({ kind: 'error', text: toast });
  });

  it('keeps a text refused after the session ended without a toast over the session\'s own words', async () => {
    const send = deferred<never>();
    const t = setup(fakeEndpoints({ sendMessage: () => send.promise }));
    t.state().setDraft('son söz');
    const sending = t.actions.sendDraft();
    // The gateway heard of the end first: the store was emptied and the session's words shown.
    t.state().resetAll();
    t.state().showToast('error', 'Oturumunun süresi doldu.');
    send.reject(new ApiError(401, 'unauthorized', 'Oturum geçersiz veya süresi dolmuş.'));
    await sending;
    expect(t.kept).toEqual([[me.id, 'c1', 'son söz\nönceki']]);
    expect(t.state().toast).toEqual({ kind: 'error', text: 'Oturumunun süresi doldu.' });
  });

  it('keeps a text refused after a switch to another account for the account that wrote it, and says so', async () => {
    const send = deferred<never>();
    const t = setup(fakeEndpoints({ sendMessage: () => send.promise }));
    t.state().setDraft('ilk hesaptan');
    const sending = t.actions.sendDraft();
    t.state().resetAll();
    t.state().setUser({ ...me, id: 'second', username: 'ikinci' });
    t.state().setActiveConversation('c1', 'Zeynep');
    send.reject(new Error('offline'));
    await sending;
    expect(t.kept).toEqual([[me.id, 'c1', 'ilk hesaptan\nönceki']]);
    expect(t.state().draft).toBe('');
    expect(t.state().toast).toEqual({ kind: 'error', text: `Mesaj gönderilemedi. ${keptForAccount(me.username)}` });
  });

  it('appends the answer to the conversation it was sent to and clears the reply it answered', async () => {
    const send = deferred<ReturnType<typeof message>>();
    const api = fakeEndpoints({ sendMessage: () => send.promise });
    const { state, actions } = setup(api);
    const target = message('m0');
    state().setReplyTarget(target);
    state().setDraft('tamam');
    const sending = actions.sendDraft();
    state().setActiveConversation('c2', 'Ayşe');
    send.resolve(message('m1', { conversation_id: 'c1', content: 'tamam' }));
    await sending;
    expect(api.calls.sendMessage[0][1]).toMatchObject({ reply_to_message_id: 'm0' });
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
  });

  it.each([
    ['a blank text', '  \n ', false],
    ['a running upload', 'gg', true],
  ])('sends nothing for %s', async (_case, draft, busy) => {
    const api = fakeEndpoints();
    const { state, actions } = setup(api);
    state().setDraft(draft);
    state().setUploadBusy(busy);
    await actions.sendDraft();
    expect(api.calls.sendMessage).toBeUndefined();
  });
});

describe('files and voice notes', () => {
  it('sends an image to the studio and any other file at once, with the reply target of that moment', async () => {
    const upload = deferred<{ id: string }>();
    const api = fakeEndpoints({ uploadMedia: () => upload.promise, sendMessage: async () => message('m9', { conversation_id: 'c1' }) });
    const { state, actions } = setup(api);
    const picture = new File(['x'], 'a.png', { type: 'image/png' });
    await actions.takeFile(picture);
    expect(state().studioFile).toBe(picture);

    state().setReplyTarget(message('m0'));
    const sending = actions.takeFile(new File(['%PDF'], 'kurallar.pdf', { type: 'application/pdf' }));
    expect(state().uploadBusy).toBe(true);
    state().setActiveConversation('c2', 'Ayşe');
    state().setReplyTarget(message('other'));
    upload.resolve({ id: 'med1' });
    await sending;
    expect(api.calls.sendMessage[0]).toEqual([
      'c1',
      { content: 'kurallar.pdf', message_type: 'media', attachment_ids: ['med1'], reply_to_message_id: 'm0' },
      'key-1',
    ]);
    expect(state().replyTarget?.id).toBe('other');
    expect(state().uploadBusy).toBe(false);
  });

  it('sends a recorded note to the conversation it was recorded in, and nothing for an empty one', async () => {
    const api = fakeEndpoints({ uploadMedia: async () => ({ id: 'v1' }), sendMessage: async () => message('m2', { conversation_id: 'c1' }) });
    const { actions } = setup(api);
    await actions.sendVoiceNote('c1', new Blob([]), 900);
    expect(api.calls.uploadMedia).toBeUndefined();
    await actions.sendVoiceNote('c1', new Blob(['ogg']), 1_234.6);
    expect(api.calls.uploadMedia[0].slice(1)).toEqual(['voice-note.webm', 1_234.6]);
    expect(api.calls.sendMessage[0]).toEqual(['c1', { content: '', message_type: 'voice_note', attachment_ids: ['v1'] }, 'key-1']);
  });
});

describe('polls, scheduling and typing notices', () => {
  it('creates a poll without blank options and lists it only while its conversation is open', async () => {
    const created = deferred<{ id: string }>();
    const api = fakeEndpoints({ createPoll: () => created.promise });
    const { state, actions } = setup(api);
    expect(await actions.createPoll('c1', 'Soru', ['A', '', ''])).toBe(false);
    expect(state().toast?.text).toBe('Anket sorusu ve en az 2 seçenek girin.');

    const creating = actions.createPoll('c1', ' Soru ', ['A', ' ', 'B']);
    state().setActiveConversation('c2', 'Ayşe');
    created.resolve({ id: 'p1' });
    expect(await creating).toBe(true);
    expect(api.calls.createPoll[0]).toEqual(['c1', 'Soru', ['A', 'B']]);
    expect(state().polls).toEqual([]);
  });

  it('asks for text and a time before scheduling, and sends no silent prefix', async () => {
    const api = fakeEndpoints({ scheduleMessage: async () => undefined });
    const { state, actions } = setup(api);
    state().setSilentSending(true);
    expect(await actions.schedule('c1', '2030-01-01T10:00')).toBe(false);
    expect(state().toast).toEqual({ kind: 'info', text: 'Önce mesaj kutusuna planlamak istediğiniz mesajı yazın.' });
    state().setDraft(' sonra ');
    expect(await actions.schedule('c1', '')).toBe(false);
    expect(state().toast).toEqual({ kind: 'info', text: 'Lütfen mesajın gönderileceği tarih ve saati seçin.' });
    expect(await actions.schedule('c1', '2030-01-01T10:00')).toBe(true);
    expect(api.calls.scheduleMessage[0]).toEqual(['c1', 'sonra', new Date(2030, 0, 1, 10).toISOString()]);
    expect(state().draft).toBe('');
  });

  it('sends one typing notice per 3 s across all conversations', async () => {
    let now = 1_000_000;
    const api = fakeEndpoints({ sendTyping: async () => undefined });
    const { actions } = setup(api, () => now);
    actions.noteTyping('c1');
    await settle();
    now += 2_999;
    actions.noteTyping('c2');
    now += 1_002;
    actions.noteTyping('c2');
    expect(api.calls.sendTyping).toEqual([['c1'], ['c2']]);
  });

  it('sends no typing notice while the last one is unanswered, and the next one once it is', async () => {
    let now = 1_000_000;
    const answers: (() => void)[] = [];
    const api = fakeEndpoints({ sendTyping: () => new Promise<void>((resolve) => answers.push(resolve)) });
    const { actions } = setup(api, () => now);
    actions.noteTyping('c1');
    for (let i = 0; i < 5; i += 1) {
      now += 3_001;
      actions.noteTyping('c1');
    }
    expect(api.calls.sendTyping).toHaveLength(1);
    answers.shift()?.();
    await settle();
    now += 3_001;
    actions.noteTyping('c1');
    expect(api.calls.sendTyping).toHaveLength(2);
  });
});

describe('studio and panel sends', () => {
  it('saves a sticker under its name without ".png", sends the picture even when the save fails, and reports both failures', async () => {
    const api = fakeEndpoints({
      uploadMedia: async () => ({ id: 'med5', download_url: '/api/v1/media/med5' }),
      createSticker: async () => Promise.reject(new Error('full')),
      sendMessage: async () => message('m5', { conversation_id: 'c1' }),
    });
    const { state, actions } = setup(api);
    await actions.submitEditedFile('c1', new Blob(['png']), 'sticker_Oyuncu_Çıkartması.png', true);
    expect(api.calls.createSticker[0]).toEqual(['sticker_Oyuncu_Çıkartması', '/api/v1/media/med5']);
    expect(api.calls.sendMessage[0][1]).toEqual({ content: '', message_type: 'media', attachment_ids: ['med5'] });
    expect(state().toast).toEqual({ kind: 'error', text: 'Çıkartma kaydedilemedi.' });

    api.mocks.sendMessage.mockImplementation(async () => Promise.reject(new Error('down')));
    await expect(actions.submitEditedFile('c1', new Blob(['png']), 'ekran_goruntusu.png', false)).rejects.toThrow('down');
    expect(state().toast).toEqual({ kind: 'error', text: 'Görsel gönderilemedi.' });
  });
});
