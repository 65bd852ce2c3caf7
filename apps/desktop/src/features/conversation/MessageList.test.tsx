import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../store';
import { me, message, renderUi } from '../../testing';
import { FIRST_ROWS, MessageList } from './MessageList';

const at = (minutes: number) => new Date(Date.UTC(2026, 0, 1, 10, minutes)).toISOString();

beforeEach(() => {
  const s = clientStore.getState();
  s.resetAll();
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
    const ui = renderUi(<MessageList conversationId="c1" query="" />);
    expect(ui.findAll('[data-part="bubble"]')).toHaveLength(4);
    // Only the first of Zeynep's two messages names her.
    expect(ui.find('[data-message-id="m1"]')?.textContent).toContain('Zeynep');
    expect(ui.find('[data-message-id="m2"]')?.textContent).not.toContain('Zeynep');
    expect(ui.texts('[data-message-id="m4"] [data-part="reply-quote"]')).toEqual(['Yanıtlanan mesaj']);
    expect(ui.find('[data-message-id="m4"] [data-receipt]')?.getAttribute('data-receipt')).toBe('read');
    expect(ui.find('[data-message-id="m1"] b')).toBeNull();
    expect(ui.texts('[data-message-id="m1"] strong')).toEqual(['gg']);
  });

  it.each([
    ['another user’s message', 'm1', { edit: false, remove: false, copy: true }],
    ['an own voice note', 'm3', { edit: false, remove: true, copy: false }],
    ['an own text', 'm4', { edit: true, remove: true, copy: true }],
  ])('offers the right actions on %s', (_case, id, expected) => {
    const ui = renderUi(<MessageList conversationId="c1" query="" />);
    const actions = hover(ui, id);
    expect(actions.slice(0, 9)).toEqual(['👍', '❤️', '🔥', '😂', '🎮', '✨', 'Tüm Emojiler', 'Yanıtla', 'Mesajı Sabitle / Kaldır']);
    expect({
      edit: actions.includes('Düzenle'),
      remove: actions.includes('Sil'),
      copy: ['Metni Kopyala', 'Başka Sohbete İlet', 'Tek Tıkla Çevir', '30 Dk Sonra Bana Hatırlat'].every((a) => actions.includes(a)),
    }).toEqual(expected);
  });

  it('shows the stream style in a server channel, without receipts', () => {
    clientStore.getState().setActiveServer('s1', null);
    const ui = renderUi(<MessageList conversationId="c1" query="" />);
    expect(ui.findAll('[data-part="bubble"]')).toHaveLength(0);
    expect(ui.findAll('[data-receipt]')).toHaveLength(0);
  });

  it('shows an edited text after the same text was shown before, here and after reopening', () => {
    const ui = renderUi(<MessageList conversationId="c1" query="" />);
    const edit = (content: string) =>
      act(() => {
        const s = clientStore.getState();
        s.setMessages('c1', (s.messagesByConv.c1 ?? []).map((m) => (m.id === 'm2' ? { ...m, content, is_edited: true } : m)));
      });
    edit('**yeni** metin');
    expect(ui.texts('[data-message-id="m2"] [data-part="message-text"] strong')).toEqual(['yeni']);
    edit('devam');
    expect(ui.texts('[data-message-id="m2"] [data-part="message-text"]')).toEqual(['devam']);
    ui.rerender(<MessageList conversationId="c2" query="" />);
    edit('**üçüncü**');
    ui.rerender(<MessageList conversationId="c1" query="" />);
    expect(ui.texts('[data-message-id="m2"] [data-part="message-text"] strong')).toEqual(['üçüncü']);
  });

  it.each([
    ['opened with its messages', true],
    ['opened before its messages arrive', false],
  ])('builds a long conversation from its end and then every row in order, %s', async (_case, loadedFirst) => {
    vi.useFakeTimers();
    try {
      const many = Array.from({ length: FIRST_ROWS * 3 + 5 }, (_, i) => message(`n${i}`, { sender_id: 'u2', content: `satır ${i}`, created_at: at(i) }));
      const s = clientStore.getState();
      s.setActiveConversation('c9', 'Uzun');
      if (loadedFirst) s.setMessages('c9', many);
      const ui = renderUi(<MessageList conversationId="c9" query="" />);
      if (!loadedFirst) act(() => s.setMessages('c9', many));
      const ids = () => ui.findAll('[data-message-id]').map((row) => row.getAttribute('data-message-id'));
      expect(ids()).toEqual(many.slice(-FIRST_ROWS).map((m) => m.id));
      // A message arriving while the rows above are still being built shows at once.
      const late = message('late', { sender_id: 'u2', content: 'son', created_at: at(500) });
      act(() => s.setMessages('c9', [...many, late]));
      expect(ids().at(-1)).toBe('late');
      for (let round = 0; round < 10; round += 1) {
        await act(async () => {
          await vi.advanceTimersByTimeAsync(250);
        });
      }
      expect(ids()).toEqual([...many, late].map((m) => m.id));
    } finally {
      vi.useRealTimers();
    }
  });
});
