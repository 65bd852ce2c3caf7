import { describe, expect, it, vi } from 'vitest';
import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { me, message, renderUi } from '../../testing';
import { ConversationView } from './ConversationView';

const noop = () => undefined;

describe('ConversationView', () => {
  it("leaves the last conversation's pins, polls, reply, edit and forward behind in the same update that opens another", () => {
    // The lists load from the service; here they answer nothing, so only the switch itself is seen.
    vi.spyOn(serviceEndpoints, 'listPinnedMessages').mockResolvedValue([]);
    vi.spyOn(serviceEndpoints, 'listPolls').mockResolvedValue([]);
    vi.spyOn(serviceEndpoints, 'listMessages').mockResolvedValue([]);
    const s = clientStore.getState();
    s.resetAll();
    s.setUser(me);
    renderUi(<ConversationView onStartDmCall={noop} onToggleCamera={noop} onOpenServer={noop} />);
    s.setActiveConversation('c1', 'A');
    s.setPins([{ message_id: 'm1', sender_display_name: 'Zeynep', preview_text: 'x' }]);
    s.setPolls([{ id: 'p1', question: 'Q', options: [], total_votes: 0, creator_username: 'z' }]);
    s.setReplyTarget(message('m1'));
    s.setEditing({ messageId: 'm1', text: 'x' });
    s.setForwardSource(message('m1'));

    s.setActiveConversation('c2', 'B');
    expect(clientStore.getState()).toMatchObject({ pins: [], polls: [], replyTarget: null, editing: null, forwardSource: null });
  });
});
