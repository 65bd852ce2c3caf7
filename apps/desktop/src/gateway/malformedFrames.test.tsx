// Malformed service events through the real path: socket frame -> GatewayClient -> dispatch -> store
// -> the open conversation's list. None may freeze the conversation: a valid message after each shows.

import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MessageList } from '../features/conversation/MessageList';
import { TypingLine } from '../features/conversation/ReplyBar';
import type { ClientStoreApi } from '../store';
import { fakeDispatchContext, makeStore, me, message, renderUi } from '../testing';
import { testConversationActions, withConversation } from '../testing/testConversation';
import { GATEWAY_HANDLERS } from '../shell/gatewayHandlerTable';
import { installGatewayDispatch } from './dispatch';
import { GatewayClient } from './GatewayClient';
import { FakeGatewaySocket } from '../testing/fakeGatewaySocket';

/** An open socket whose frames the page renders before the test reads it. */
class FrameSocket extends FakeGatewaySocket {
  readyState = 1;
  frame(frame: unknown) {
    act(() => this.receive(JSON.stringify(frame)));
  }
}

const wire = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  conversation_id: 'c1',
  sender_id: 'me',
  sender_display_name: 'Ada',
  content: `metin ${id}`,
  message_type: 'text',
  created_at: '2026-01-01T10:00:00.000Z',
  ...extra,
});

const created = (fields: Record<string, unknown>) => ({ type: 'message.created', message: fields });

/** The store of the test running: the dispatch writes into it and the list reads it. */
let store: ClientStoreApi;

function setup(conversationId = 'c1') {
  store = makeStore().store;
  const s = store.getState();
  s.setUser(me);
  s.setActiveServer(null, null);
  s.setActiveConversation(conversationId, 'Zeynep');
  s.setMessages(conversationId, [message('m0', { sender_id: 'me', content: 'ilk', conversation_id: conversationId })]);
  const socket = new FrameSocket();
  const client = new GatewayClient({ readAccessToken: () => 'tok', apiBase: () => 'http://127.0.0.1:8080', openSocket: () => socket });
  client.connect();
  const api = { listConversations: vi.fn(async () => []), markDelivered: vi.fn(async () => undefined), markRead: vi.fn(async () => undefined) };
  const stop = installGatewayDispatch(client, () => fakeDispatchContext(store, api).ctx, { table: GATEWAY_HANDLERS, schedule: (run) => run() });
  const ui = renderUi(
    withConversation(
      testConversationActions(store),
      <>
        <MessageList conversationId={conversationId} query="" />
        <TypingLine conversationId={conversationId} />
      </>,
    ),
  );
  return { socket, ui, stop, client };
}

let errors: unknown[][];
beforeEach(() => {
  errors = [];
  vi.spyOn(console, 'error').mockImplementation((...args: unknown[]) => void errors.push(args));
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
});

const MALFORMED: [string, unknown][] = [
  ['message.updated with an object as content', { type: 'message.updated', conversation_id: 'c1', message_id: 'm0', content: { b: 1 } }],
  ['message.updated with a number as content', { type: 'message.updated', conversation_id: 'c1', message_id: 'm0', content: 5 }],
  ['message.reaction with a number as emoji key', { type: 'message.reaction', conversation_id: 'c1', message_id: 'm0', user_id: 'u2', emoji_key: 5, action: 'add' }],
  ['message.created without a message id', created({ ...wire('x'), id: undefined })],
  ['message.created with a number as message id', created(wire('x', { id: 7 }))],
  ['message.created without its message', { type: 'message.created' }],
  ['message.created with content null', created(wire('x', { content: null }))],
  ['message.created with an object as content', created(wire('x', { content: { text: 'a' } }))],
  ['message.created with a number as content', created(wire('x', { content: 42 }))],
  ['message.created with an array as content', created(wire('x', { content: ['a'] }))],
  ['message.created without content', created({ ...wire('x'), content: undefined })],
  ['attachments [null, null]', created(wire('x', { message_type: 'media', attachments: [null, null] }))],
  [
    'attachments whose fields are objects',
    created(wire('x', { message_type: 'media', attachments: [{ id: {}, download_url: {}, original_filename: {}, detected_mime: {}, size_bytes: {} }] })),
  ],
  [
    'an attachment whose optional fields are objects',
    created(wire('x', { message_type: 'media', attachments: [{ id: 'a1', download_url: 'https://cdn.example/a1', original_filename: {}, detected_mime: {}, size_bytes: {} }] })),
  ],
  ['reactions [null, 5]', created(wire('x', { reactions: [null, 5] }))],
  ['reactions with an object as emoji key', created(wire('x', { reactions: [{ emoji_key: {}, count: {}, reacted_by_me: 'yes' }] }))],
  ['typing.start with an object as user', { type: 'typing.start', conversation_id: 'c1', user_id: { id: 'u2' } }],
  ['message.receipt without ids', { type: 'message.receipt', state: 'read' }],
];

describe('malformed gateway events', () => {
  it.each(MALFORMED)('%s leaves the conversation working: a valid message after it shows', (_name, frame) => {
    const { socket, ui, stop } = setup();
    socket.frame(frame);
    socket.frame(frame);
    socket.frame(created(wire('m-ok', { content: 'sonra gelen' })));

    expect(ui.find('[data-message-id="m-ok"]')?.textContent).toContain('sonra gelen');
    expect(ui.find('[data-message-id="m0"]')?.textContent).toContain('ilk');
    expect(errors).toEqual([]);
    // What reached the store has the shape the screens rely on.
    for (const m of store.getState().messagesByConv.c1) {
      expect(typeof m.id).toBe('string');
      expect(typeof m.content).toBe('string');
      expect(m.attachments.every((a) => typeof a.id === 'string' && typeof a.original_filename === 'string')).toBe(true);
      expect(m.reactions.every((r) => typeof r.emoji_key === 'string' && typeof r.count === 'number')).toBe(true);
    }
    stop();
  });

  it.each([
    ['content null', { content: null }],
    ['content missing', { content: undefined }],
    ['content an array', { content: ['a'] }],
  ])('a message with %s is kept with an empty text', (_name, fields) => {
    const { socket, stop } = setup();
    socket.frame(created(wire('m-empty', fields)));
    const held = store.getState().messagesByConv.c1.find((m) => m.id === 'm-empty');
    expect(held).toMatchObject({ id: 'm-empty', content: '', attachments: [], reactions: [] });
    stop();
  });

  it('drops a broken event and logs it once, however often it comes', () => {
    const warn = vi.mocked(console.warn);
    const { socket, stop } = setup();
    const frame = { type: 'poll.updated', conversation_id: 12 };
    for (let i = 0; i < 5; i += 1) socket.frame(frame);
    expect(warn.mock.calls.filter(([text]) => String(text).includes('gateway poll.updated'))).toHaveLength(1);
    stop();
  });
});

describe('ids that name members every object inherits', () => {
  it.each(['constructor', '__proto__', 'toString', 'hasOwnProperty', 'valueOf'])('a conversation "%s" opens, types and takes messages', (id) => {
    const { socket, ui, stop } = setup(id);
    socket.frame({ type: 'typing.start', conversation_id: id, user_id: 'u2' });
    expect(ui.find('[data-part="typing"]')?.dataset.typing).toBe('u2');
    socket.frame(created(wire(id, { conversation_id: id, sender_id: 'u2', content: 'yeni mesaj' })));

    expect(ui.find(`[data-message-id="${id}"]`)?.textContent).toContain('yeni mesaj');
    expect(ui.find('[data-message-id="m0"]')?.textContent).toContain('ilk');
    // The sender's message ends their typing mark.
    expect(ui.find('[data-part="typing"]')?.dataset.typing).toBe('');
    expect(errors).toEqual([]);
    stop();
  });
});

describe('text from the service stays text', () => {
  const cosmetics = (fields: Record<string, unknown>) => ({
    type: 'user.cosmetics_updated',
    cosmetics: { user_id: 'u2', avatar_frame_css: null, nameplate_css: null, chat_bubble_css: null, badge_label: null, custom_status_emoji: '', custom_status_text: '', game_activity: '', ...fields },
  });
  const nameButton = (ui: ReturnType<typeof setup>['ui']) => ui.find('[data-message-id="m-u2"] button.font-bold')!;

  it.each([
    ['a name-plate variant that adds classes of its own', { nameplate_css: 'neon fixed inset-0 z-50' }, null],
    ['a name-plate variant with markup', { nameplate_css: '"><img src=x>' }, null],
    ['a plain name-plate variant', { nameplate_css: 'neon-glow' }, 't-neon-glow'],
  ])('%s styles the name with its one class or none', (_name, fields, expected) => {
    const { socket, ui, stop } = setup();
    socket.frame(created(wire('m-u2', { sender_id: 'u2', sender_display_name: 'Zeynep' })));
    socket.frame(cosmetics(fields));
    const classes = [...nameButton(ui).classList];
    expect(classes.filter((c) => c.startsWith('t-'))).toEqual(expected ? [expected] : []);
    expect(classes).not.toContain('fixed');
    expect(errors).toEqual([]);
    stop();
  });

  const CONTROLS = /[\u200B-\u200F\u202A-\u202E\u2066-\u2069]/u;

  it('a name cannot turn the text after it around or hide inside another name', () => {
    const { socket, ui, stop } = setup();
    socket.frame(created(wire('m-u2', { sender_id: 'u2', sender_display_name: '\u202Enimda' })));
    expect(nameButton(ui).textContent).toBe('nimda');
    socket.frame({ type: 'friend.updated', actor_id: 'u3', actor_display_name: 'Ze\u200Bynep\u202E', status: 'accepted' });
    expect(store.getState().notice?.body).toBe('Zeynep arkadaşlık isteğini kabul etti!');
    socket.frame({ type: 'market.gift_received', from_username: 'mert\u202E', item_title: 'Neon Çerçeve', note: '' });
    expect(store.getState().notice?.body).toBe('🎁 @mert sana "Neon Çerçeve" hediye etti!');
    expect(store.getState().messagesByConv.c1.some((m) => CONTROLS.test(m.sender_display_name ?? ''))).toBe(false);
    stop();
  });
});

