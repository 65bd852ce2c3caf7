import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AttachmentRecord } from '../../api/records';
import type { ClientStoreApi } from '../../store';
import { ManualObserver, makeStore, me, message, reaction, renderUi } from '../../testing';
import { tabbablesIn } from '../../ui';
import { testConversationActions, withConversation } from '../../testing/testConversation';
import type { ConversationActions } from './conversationActions';
import { clockTime, SHOWN_ATTACHMENTS_MAX, SHOWN_REACTIONS_MAX, SHOWN_TEXT_MAX } from './conversationRows';
import { FIRST_ROWS, LATER_ROWS, MESSAGE_GAP_TEXT, MessageList } from './MessageList';

// An attachment named "boom" fails to render, as a broken record would.
vi.mock('../attachments', async (original) => {
  const actual = await original<typeof import('../attachments')>();
  return {
    ...actual,
    AttachmentView: (props: { attachment: AttachmentRecord }) => {
      if (props.attachment.id === 'boom') throw new Error('broken attachment');
      return <span data-part="attachment">{props.attachment.original_filename}</span>;
    },
  };
});

const file = (id: string): AttachmentRecord => ({ id, download_url: `https://cdn.test/${id}`, original_filename: `${id}.txt`, detected_mime: 'text/plain', size_bytes: 1 });

const at = (minutes: number) => new Date(Date.UTC(2026, 0, 1, 10, minutes)).toISOString();

afterEach(() => {
  vi.unstubAllGlobals();
  ManualObserver.live.clear();
});

let store: ClientStoreApi;
let actions: ConversationActions;

beforeEach(() => {
  store = makeStore().store;
  actions = testConversationActions(store);
  const s = store.getState();
  s.setUser(me);
  s.setActiveServer(null, null);
  s.setActiveConversation('c1', 'Zeynep');
  s.setMessages('c1', [
    message('m1', { sender_id: 'u2', sender_display_name: 'Zeynep', content: '**gg** <b>x</b>', created_at: at(0) }),
    message('m2', { sender_id: 'u2', sender_display_name: 'Zeynep', content: 'devam', created_at: at(1) }),
    message('m3', { sender_id: 'me', content: '', message_type: 'voice_note', created_at: at(2) }),
    message('m4', { sender_id: 'me', content: 'benim', reply_to_message_id: 'gone', created_at: at(3), read_count: 1 }),
  ]);
});

function hover(ui: ReturnType<typeof renderUi>, id: string): string[] {
  const row = ui.find(`[data-message-id="${id}"]`) as HTMLElement;
  act(() => {
    row.dispatchEvent(new MouseEvent('mouseenter'));
  });
  return Array.from(row.querySelectorAll('[data-part="message-actions"] [data-action]'), (b) => (b as HTMLElement).dataset.action ?? '');
}

describe('MessageList', () => {
  it('groups a sender, quotes a missing reply, marks reads and renders text without markup', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    expect(ui.findAll('[data-part="bubble"]')).toHaveLength(4);
    // Only the first of Zeynep's two messages names her.
    expect(ui.find('[data-message-id="m1"]')?.textContent).toContain('Zeynep');
    expect(ui.find('[data-message-id="m2"]')?.textContent).not.toContain('Zeynep');
    expect(ui.texts('[data-message-id="m4"] [data-part="reply-quote"]')).toEqual(['Yanıtlanan mesaj']);
    expect(ui.find('[data-message-id="m4"] [data-receipt]')?.getAttribute('data-receipt')).toBe('read');
    expect(ui.find('[data-message-id="m1"] b')).toBeNull();
    expect(ui.texts('[data-message-id="m1"] strong')).toEqual(['gg']);
  });

  it('reads a row as its content, never its bar, and offers the bar as a named toolbar walked by the arrows', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    hover(ui, 'm4');
    const row = ui.find('[data-message-id="m4"]') as HTMLElement;
    // The own bubble shows no name; the user's own is read.
    expect(row.getAttribute('aria-label')).toBe(`Ada, yanıt: Yanıtlanan mesaj, benim, ${clockTime(at(3))}, okundu`);
    expect(ui.find('[data-message-id="m1"]')?.getAttribute('aria-label')).toBe(`Zeynep, gg <b>x</b>, ${clockTime(at(0))}`);
    const bar = row.querySelector('[data-part="message-actions"]') as HTMLElement;
    expect([bar.getAttribute('role'), bar.getAttribute('aria-label')]).toEqual(['toolbar', 'Mesaj işlemleri']);
    const buttons = Array.from(bar.querySelectorAll('button'));
    buttons[0].focus();
    act(() => {
      buttons[0].dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true }));
    });
    expect(document.activeElement).toBe(buttons[buttons.length - 1]);
    act(() => {
      document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    });
    expect(document.activeElement).toBe(buttons[0]);
  });

  it.each([
    ['another user’s message', 'm1', { edit: false, remove: false, copy: true }],
    ['an own voice note', 'm3', { edit: false, remove: true, copy: false }],
    ['an own text', 'm4', { edit: true, remove: true, copy: true }],
  ])('offers the right actions on %s', (_case, id, expected) => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    const offered = hover(ui, id);
    expect(offered.slice(0, 9)).toEqual(['👍', '❤️', '🔥', '😂', '🎮', '✨', 'Tüm Emojiler', 'Yanıtla', 'Mesajı Sabitle / Kaldır']);
    expect({
      edit: offered.includes('Düzenle'),
      remove: offered.includes('Sil'),
      copy: ['Metni Kopyala', 'Başka Sohbete İlet', 'Tek Tıkla Çevir', '30 Dk Sonra Bana Hatırlat'].every((a) => offered.includes(a)),
    }).toEqual(expected);
  });

  it('reads each quick reaction of the bar as pressed when it is one the user gave, as the chips do', () => {
    const s = store.getState();
    s.setMessages('c1', [message('m1', { sender_id: 'u2', content: 'gg', reactions: [reaction('🔥', 2, true), reaction('👍', 1, false)] })]);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    hover(ui, 'm1');
    const pressed = ui.findAll('[data-part="message-actions"] [data-action]').slice(0, 6).map((b) => [b.dataset.action, b.getAttribute('aria-pressed')]);
    expect(pressed).toEqual([
      ['👍', 'false'],
      ['❤️', 'false'],
      ['🔥', 'true'],
      ['😂', 'false'],
      ['🎮', 'false'],
      ['✨', 'false'],
    ]);
  });

  it.each([
    ['in the list', '', ['m1', 'm2', 'gap', 'm3', 'm4']],
    ['not while searching', 'e', ['m1', 'm2', 'm4']],
  ])('marks messages missed while the connection was down %s', (_name, query, expected) => {
    const s = store.getState();
    s.setMessages('c1', s.messagesByConv.c1, 'm3');
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query={query} />));
    const order = ui.findAll('[data-part="message-list"] > *').map((row) => row.dataset.messageId ?? (row.dataset.part === 'message-gap' ? 'gap' : '?'));
    expect(order).toEqual(expected);
    if (query === '') expect(ui.find('[data-part="message-gap"]')?.textContent).toBe(MESSAGE_GAP_TEXT);
  });

  it('shows the stream style in a server channel, without receipts', () => {
    store.getState().setActiveServer('s1', null);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    expect(ui.findAll('[data-part="bubble"]')).toHaveLength(0);
    expect(ui.findAll('[data-receipt]')).toHaveLength(0);
  });

  it('shows an edited text after the same text was shown before, here and after reopening', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    const edit = (content: string) =>
      act(() => {
        const s = store.getState();
        s.setMessages('c1', (store.getState().messagesByConv.c1 ?? []).map((m) => (m.id === 'm2' ? { ...m, content, is_edited: true } : m)));
      });
    edit('**yeni** metin');
    expect(ui.texts('[data-message-id="m2"] [data-part="message-text"] strong')).toEqual(['yeni']);
    edit('devam');
    expect(ui.texts('[data-message-id="m2"] [data-part="message-text"]')).toEqual(['devam']);
    ui.rerender(withConversation(actions, <MessageList conversationId="c2" query="" />));
    edit('**üçüncü**');
    ui.rerender(withConversation(actions, <MessageList conversationId="c1" query="" />));
    expect(ui.texts('[data-message-id="m2"] [data-part="message-text"] strong')).toEqual(['üçüncü']);
  });

  it.each([
    ['opened with its messages', true],
    ['opened before its messages arrive', false],
  ])('builds a long conversation from its end, and the rows above as the reader nears them, %s', (_case, loadedFirst) => {
    vi.stubGlobal('IntersectionObserver', ManualObserver);
    const many = Array.from({ length: FIRST_ROWS * 3 + 5 }, (_, i) => message(`n${i}`, { sender_id: 'u2', content: `satır ${i}`, created_at: at(i) }));
    const s = store.getState();
    s.setActiveConversation('c9', 'Uzun');
    if (loadedFirst) s.setMessages('c9', many);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c9" query="" />));
    if (!loadedFirst) act(() => s.setMessages('c9', many));
    const ids = () => ui.findAll('[data-message-id]').map((row) => row.getAttribute('data-message-id'));
    expect(ids()).toEqual(many.slice(-FIRST_ROWS).map((m) => m.id));
    // A message arriving while the rows above are not built yet shows at once.
    const late = message('late', { sender_id: 'u2', content: 'son', created_at: at(500) });
    act(() => s.setMessages('c9', [...many, late]));
    expect(ids().at(-1)).toBe('late');
    act(() => ManualObserver.reach());
    expect(ids()).toEqual([...many, late].slice(-(FIRST_ROWS + LATER_ROWS + 1)).map((m) => m.id));
    for (let round = 0; round < 5; round += 1) act(() => ManualObserver.reach());
    expect(ids()).toEqual([...many, late].map((m) => m.id));
    expect(ui.find('[data-part="rows-above"]')).toBeNull();
  });

  it('asks the store for the same few things however many rows it shows', () => {
    const subscriptions = (count: number) => {
      const subscribe = vi.spyOn(store, 'subscribe');
      store.getState().setMessages('c7', Array.from({ length: count }, (_, i) => message(`s${i}`, { sender_id: i % 2 ? 'me' : 'u2', created_at: at(i * 10) })));
      const ui = renderUi(withConversation(actions, <MessageList conversationId="c7" query="" />));
      const calls = subscribe.mock.calls.length;
      subscribe.mockRestore();
      ui.rerender(null);
      return calls;
    };
    expect(subscriptions(30)).toBe(subscriptions(2));
  });
});

describe('one message cannot take the list down', () => {
  afterEach(() => vi.restoreAllMocks());

  it('shows a row that fails to render as unreadable, and the rows after it as usual', () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const s = store.getState();
    s.setMessages('c1', [
      message('m1', { content: 'önce', created_at: at(0) }),
      message('m2', { content: 'bozuk', attachments: [file('boom')], created_at: at(1) }),
      message('m3', { content: 'sonra', created_at: at(2) }),
    ]);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    expect(ui.texts('[data-message-id="m2"]')).toEqual(['Bu mesaj gösterilemiyor.']);
    expect(ui.texts('[data-part="message-text"]')).toEqual(['önce', 'sonra']);
    expect(logged).toHaveBeenCalledTimes(1);
    // Later messages still arrive, and a corrected record shows again.
    act(() => s.setMessages('c1', [...(store.getState().messagesByConv.c1 ?? []), message('m4', { content: 'yeni', created_at: at(3) })]));
    expect(ui.texts('[data-part="message-text"]')).toEqual(['önce', 'sonra', 'yeni']);
    act(() => s.setMessages('c1', (store.getState().messagesByConv.c1 ?? []).map((m) => (m.id === 'm2' ? { ...m, attachments: [] } : m))));
    expect(ui.texts('[data-part="message-text"]')).toEqual(['önce', 'bozuk', 'sonra', 'yeni']);
  });

  it.each([
    ['attachments', { attachments: Array.from({ length: 20_000 }, (_, i) => file(`f${i}`)) }, '[data-part="attachment"]', SHOWN_ATTACHMENTS_MAX, '[data-part="more-attachments"]', `+${20_000 - SHOWN_ATTACHMENTS_MAX}`],
    ['reactions', { reactions: Array.from({ length: 20_000 }, (_, i) => reaction(`e${i}`, 1, false)) }, '[data-part="reactions"] button', SHOWN_REACTIONS_MAX, '[data-part="more-reactions"]', `+${20_000 - SHOWN_REACTIONS_MAX}`],
  ])('shows a bounded number of %s and counts the rest', (_kind, extra, item, max, more, rest) => {
    store.getState().setMessages('c1', [message('big', { ...extra, created_at: at(0) })]);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    expect(ui.findAll(`[data-message-id="big"] ${item}`)).toHaveLength(max);
    expect(ui.texts(`[data-message-id="big"] ${more}`)).toEqual([rest]);
  });

  it('lays out a bounded part of an overlong text, then an ellipsis', () => {
    const long = 'ş '.repeat(100_000);
    store.getState().setMessages('c1', [message('long', { content: long, created_at: at(0) }), message('short', { content: 'kısa', created_at: at(1) })]);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    const text = ui.find('[data-message-id="long"] [data-part="message-text"]')?.textContent ?? '';
    expect(text).toBe(`${long.slice(0, SHOWN_TEXT_MAX)}…`);
    expect(ui.find('[data-message-id="short"] [data-part="text-cut"]')).toBeNull();
  });
});

describe('what the user just did stays in view', () => {
  const poll = (id: string) => ({ id, question: `Soru ${id}`, options: [{ index: 0, label: 'A', votes: 0, voted_by_me: false }], total_votes: 0, creator_username: 'ada' });
  const order = (ui: ReturnType<typeof renderUi>) =>
    ui.findAll('[data-part="message-list"] > li').map((li) => li.getAttribute('data-message-id') ?? `poll:${li.querySelector('[data-poll-id]')?.getAttribute('data-poll-id')}`);

  it('shows a poll just created where new messages appear, not above the whole list', () => {
    const s = store.getState();
    s.setPolls([poll('old1'), poll('old2'), poll('old3')]);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    act(() => s.pollCreated(poll('new')));
    expect(order(ui)).toEqual(['m1', 'm2', 'm3', 'm4', 'poll:new']);
    // Three polls in all: the new one in the list, the two before it above.
    expect(ui.findAll('[data-part="message-area"] [data-poll-id]').map((p) => p.getAttribute('data-poll-id'))).toEqual(['old1', 'old2', 'new']);
    act(() => s.setMessages('c1', [...(store.getState().messagesByConv.c1 ?? []), message('m5', { created_at: at(9) })]));
    expect(order(ui)).toEqual(['m1', 'm2', 'm3', 'm4', 'poll:new', 'm5']);
    act(() => s.conversationSwitched());
    expect(ui.findAll('[data-poll-id]')).toHaveLength(0);
  });

  it('keeps the hover bar and the row’s height when a press takes the last reaction away', () => {
    const s = store.getState();
    s.setMessages('c1', [message('r1', { content: 'tepki', created_at: at(0), reactions: [reaction('👍', 1, true)] })]);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    const row = ui.find('[data-message-id="r1"]') as HTMLElement;
    act(() => {
      row.dispatchEvent(new MouseEvent('mouseenter'));
    });
    const chip = ui.find('[data-message-id="r1"] [data-part="reactions"] button') as HTMLElement;
    act(() => {
      chip.focus();
      row.dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    });
    // The press removes the reaction at once; the focused chip goes with it and the focus leaves.
    act(() => {
      s.applyReactionEvent('c1', 'r1', 'me', '👍', 'remove');
      row.dispatchEvent(new FocusEvent('focusout', { bubbles: true, relatedTarget: null }));
    });
    expect(ui.find('[data-message-id="r1"] [data-part="message-actions"]')).not.toBeNull();
    expect(ui.find('[data-message-id="r1"] [data-part="reactions-space"]')).not.toBeNull();
    // The focus the chip took with it lands on its row, not on the page: the row keeps its bar
    // after the pointer leaves, and only the reaction line's held place goes.
    expect(document.activeElement).toBe(row);
    act(() => {
      row.dispatchEvent(new MouseEvent('mouseleave'));
    });
    expect(ui.find('[data-message-id="r1"] [data-part="message-actions"]')).not.toBeNull();
    expect(ui.find('[data-message-id="r1"] [data-part="reactions-space"]')).toBeNull();
    act(() => {
      row.blur();
    });
    expect(ui.find('[data-message-id="r1"] [data-part="message-actions"]')).toBeNull();
  });
});

describe('MessageList by keyboard', () => {
  const rowIds = (ui: ReturnType<typeof renderUi>) => ui.findAll('[data-part="message-list"] > [data-message-id]').map((r) => (r as HTMLElement).dataset.messageId);
  const tabStops = (ui: ReturnType<typeof renderUi>) =>
    ui.findAll('[data-part="message-list"] > [data-message-id]').filter((r) => (r as HTMLElement).tabIndex === 0).map((r) => (r as HTMLElement).dataset.messageId);
  const focusedRow = () => (document.activeElement as HTMLElement | null)?.dataset.messageId;
  const press = (ui: ReturnType<typeof renderUi>, key: string) => ui.key(document.activeElement as HTMLElement, key);
  const focusRow = (ui: ReturnType<typeof renderUi>, id: string) => act(() => (ui.find(`[data-message-id="${id}"]`) as HTMLElement).focus());

  it('is one tab stop, the newest row until another is reached', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    expect(tabStops(ui)).toEqual(['m4']);
    focusRow(ui, 'm4');
    press(ui, 'ArrowUp');
    expect(focusedRow()).toBe('m3');
    expect(tabStops(ui)).toEqual(['m3']);
  });

  it.each([
    ['Up', ['ArrowUp'], 'm3'],
    ['Up twice', ['ArrowUp', 'ArrowUp'], 'm2'],
    ['Home', ['Home'], 'm1'],
    ['Home, then Down', ['Home', 'ArrowDown'], 'm2'],
    ['Home, then End', ['Home', 'End'], 'm4'],
    ['Down at the end stays', ['ArrowDown'], 'm4'],
    ['Up past the top stays', ['Home', 'ArrowUp'], 'm1'],
  ])('moves between rows: %s', (_name, keys, expected) => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    focusRow(ui, 'm4');
    for (const key of keys) press(ui, key);
    expect(focusedRow()).toBe(expected);
  });

  it('leaves the keys pressed inside a row to the row: arrows in its bar move nothing, Escape goes back to the row', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    focusRow(ui, 'm4');
    const reply = ui.find('[data-message-id="m4"] [data-action="Yanıtla"]') as HTMLElement;
    act(() => reply.focus());
    press(ui, 'ArrowUp');
    expect(document.activeElement).toBe(reply);
    press(ui, 'Escape');
    expect(focusedRow()).toBe('m4');
  });

  it('puts the bar after the sender’s button, so Tab from the row reaches the name, then the bar', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    focusRow(ui, 'm1');
    const row = ui.find('[data-message-id="m1"]') as HTMLElement;
    const order = Array.from(row.querySelectorAll('button'), (b) => b.dataset.action ?? b.textContent);
    expect(order.indexOf('Zeynep')).toBeGreaterThanOrEqual(0);
    expect(order.indexOf('Zeynep')).toBeLessThan(order.indexOf('👍'));
  });

  it('meets one stop per sender in the stream style: the avatar opens the same card by mouse only', () => {
    store.getState().setActiveServer('s1', null);
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    focusRow(ui, 'm1');
    const row = ui.find('[data-message-id="m1"]') as HTMLElement;
    const stops = tabbablesIn(row).filter((e) => e !== row);
    expect(stops.map((e) => e.dataset.action ?? e.textContent)[0]).toBe('Zeynep');
    expect(stops.filter((e) => e.querySelector('[data-part="avatar"]'))).toEqual([]);
    const avatar = ui.find('[data-message-id="m1"] [data-part="avatar"]')!.closest('button')!;
    expect(avatar.closest('[aria-hidden="true"]')).not.toBeNull();
    ui.click(avatar);
    expect(store.getState().modal).toMatchObject({ type: 'user-card', userId: 'u2' });
  });

  it.each([
    ['a row in the middle: the next one takes its place', 'm3', 'm4'],
    ['the last row: the one before it', 'm4', 'm3'],
  ])('gives the focus to a neighbour when the focused row goes: %s', (_name, gone, expected) => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    focusRow(ui, gone);
    act(() => (ui.find(`[data-message-id="${gone}"] [data-action="Yanıtla"]`) as HTMLElement).focus());
    act(() => store.getState().removeMessage('c1', gone));
    expect(focusedRow()).toBe(expected);
    expect(tabStops(ui)).toEqual([expected]);
  });

  it('leaves the focus alone when a row goes while the focus is elsewhere', () => {
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    const outside = document.createElement('button');
    document.body.append(outside);
    focusRow(ui, 'm3');
    act(() => outside.focus());
    act(() => store.getState().removeMessage('c1', 'm3'));
    expect(document.activeElement).toBe(outside);
    outside.remove();
  });

  describe('as one tab stop among the page’s controls', () => {
    function Page() {
      return (
        <>
          <button type="button" data-part="before">önce</button>
          <MessageList conversationId="c1" query="" />
          <button type="button" data-part="after">sonra</button>
        </>
      );
    }
    const tab = (shift = false) =>
      act(() => {
        document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', shiftKey: shift, bubbles: true, cancelable: true }));
      });
    const focusedPart = () => (document.activeElement as HTMLElement | null)?.dataset.part ?? `row:${focusedRow()}`;

    it.each([
      ['Tab from the last control of the row’s bar leaves the list forwards', 'm2', () => tab(), 'after'],
      ['Shift+Tab from the row itself leaves the list backwards', 'm2', () => tab(true), 'before'],
    ])('%s', (_name, id, press, expected) => {
      const ui = renderUi(withConversation(actions, <Page />));
      focusRow(ui, id);
      if (expected === 'after') {
        const buttons = ui.findAll(`[data-message-id="${id}"] [data-part="message-actions"] button`);
        act(() => (buttons[buttons.length - 1] as HTMLElement).focus());
      }
      press();
      expect(focusedPart()).toBe(expected);
    });

    it('lets Tab walk the controls inside the row before leaving', () => {
      const ui = renderUi(withConversation(actions, <Page />));
      focusRow(ui, 'm1');
      const name = ui.find('[data-message-id="m1"] button') as HTMLElement;
      act(() => name.focus());
      tab();
      expect(document.activeElement).toBe(name);
    });

    it('sends the focus arriving from a control outside to the list’s current row', () => {
      const ui = renderUi(withConversation(actions, <Page />));
      act(() => (ui.find('[data-part="before"]') as HTMLElement).focus());
      act(() => (ui.find('[data-message-id="m1"] button') as HTMLElement).focus());
      expect(focusedPart()).toBe('row:m4');
    });
  });

  it('builds the rows above before the focus goes there (Up at the top of those built, and Home)', () => {
    vi.stubGlobal('IntersectionObserver', ManualObserver);
    const many = Array.from({ length: FIRST_ROWS + LATER_ROWS + 5 }, (_, i) => message(`n${i}`, { sender_id: 'u2', content: `satır ${i}`, created_at: at(i) }));
    act(() => store.getState().setMessages('c1', many));
    const ui = renderUi(withConversation(actions, <MessageList conversationId="c1" query="" />));
    const firstBuilt = many[many.length - FIRST_ROWS].id;
    focusRow(ui, firstBuilt);
    press(ui, 'ArrowUp');
    expect(focusedRow()).toBe(many[many.length - FIRST_ROWS - 1].id);
    expect(rowIds(ui)).toHaveLength(FIRST_ROWS + LATER_ROWS);
    press(ui, 'Home');
    expect(focusedRow()).toBe('n0');
    expect(rowIds(ui)).toHaveLength(many.length);
  });
});
