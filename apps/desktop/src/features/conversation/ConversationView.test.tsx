import { describe, expect, it } from 'vitest';
import { fieldsWithoutName, makeStore, me, message, namesHidingText, renderUi, repeatedButtonNames } from '../../testing';
import { testConversationActions, withConversation } from '../../testing/testConversation';
import { ConversationView } from './ConversationView';
import { EditBox } from './EditBox';
import { PinPanel } from './PinPanel';

const noop = () => undefined;

describe('ConversationView', () => {
  it("leaves the last conversation's pins, polls, reply, edit and forward behind in the same update that opens another", () => {
    // The lists load from the service; here they answer nothing, so only the switch itself is seen.
    const { store } = makeStore();
    const actions = testConversationActions(store);
    const s = store.getState();
    s.setUser(me);
    renderUi(withConversation(actions, <ConversationView onStartDmCall={noop} onToggleCamera={noop} onOpenServer={noop} />));
    s.setActiveConversation('c1', 'A');
    s.setPins([{ message_id: 'm1', sender_display_name: 'Zeynep', preview_text: 'x' }]);
    s.setPolls([{ id: 'p1', question: 'Q', options: [], total_votes: 0, creator_username: 'z' }]);
    s.setReplyTarget(message('m1'));
    s.setEditing({ messageId: 'm1', text: 'x' });
    s.setForwardSource(message('m1'));

    s.setActiveConversation('c2', 'B');
    expect(store.getState()).toMatchObject({ pins: [], polls: [], replyTarget: null, editing: null, forwardSource: null });
  });

  it('names the edit box of a message being edited', () => {
    const { store } = makeStore();
    store.getState().setEditing({ messageId: 'm1', text: 'Akşam' });
    const ui = renderUi(withConversation(testConversationActions(store), <EditBox conversationId="c1" messageId="m1" />));
    expect(document.activeElement).toBe(ui.find('[data-part="edit-box"]'));
    expect(fieldsWithoutName(ui.host)).toEqual([]);
  });

  it('names the pinned message each remove button acts on after its word', () => {
    const { store } = makeStore();
    store.getState().setPins([
      { message_id: 'm1', sender_display_name: 'Zeynep', preview_text: 'Saat 21:00 scrim' },
      { message_id: 'm2', sender_display_name: 'Mert', preview_text: 'Kurallar kanalda' },
    ]);
    const ui = renderUi(withConversation(testConversationActions(store), <PinPanel conversationId="c1" />));
    expect(ui.findAll('[data-pin] button').map((b) => b.getAttribute('aria-label'))).toEqual(['Kaldır: Zeynep, Saat 21:00 scrim', 'Kaldır: Mert, Kurallar kanalda']);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });
});
