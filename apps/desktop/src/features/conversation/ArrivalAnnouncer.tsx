import { useEffect, useState } from 'preact/hooks';
import { useConversationActions } from './conversationContext';
import { arrivalsText, arrivedFromOthers, ownChangeText } from './conversationRows';

/**
 * A polite live region, present before anything is said in it, that reads out the messages others
 * send into the open conversation as they arrive, and what the user's own sending, deleting and
 * reacting did: the list itself is not a live region, so building older rows, switching
 * conversations or a reload reads nothing.
 */
export function ArrivalAnnouncer() {
  const conversationActions = useConversationActions();
  // Each announcement is a new node, so the same words twice in a row are read twice.
  const [said, say] = useState({ text: '', count: 0 });
  useEffect(
    () =>
      conversationActions.store.subscribe((state, previous) => {
        const id = state.activeConversationId;
        if (id === null || id !== previous.activeConversationId) return;
        const next = state.messagesByConv[id];
        if (!next) return;
        const ownId = state.user?.id ?? null;
        const arrived = arrivedFromOthers(previous.messagesByConv[id], next, ownId);
        const text = arrived.length > 0 ? arrivalsText(arrived) : ownChangeText(previous.messagesByConv[id], next, ownId);
        if (text) say((was) => ({ text, count: was.count + 1 }));
      }),
    [conversationActions],
  );
  return (
    <div data-part="arrivals" aria-live="polite" class="sr-only">
      {said.text ? <p key={said.count}>{said.text}</p> : null}
    </div>
  );
}
