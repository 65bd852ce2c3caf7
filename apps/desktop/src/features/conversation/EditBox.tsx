import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { useConversationActions, useConversationStore } from './conversationContext';

/** Replaces a message's text while it is edited: Enter saves, Escape leaves without saving. */
export function EditBox({ conversationId, messageId }: { conversationId: RecordId; messageId: RecordId }) {
  const conversationActions = useConversationActions();
  const text = useConversationStore((s) => (s.editing?.messageId === messageId ? s.editing.text : ''));
  const box = useRef<HTMLTextAreaElement>(null);
  const saving = useRef(false);
  useEffect(() => box.current?.focus(), []);
  // Saved or left, the box goes away with the focus in it: the focus stays on its message's row
  // instead of falling to the page.
  useLayoutEffect(() => {
    const element = box.current;
    return () => {
      if (element && document.activeElement === element) element.closest<HTMLElement>('[data-message-id]')?.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      conversationActions.store.getState().setEditing(null);
    } else if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      if (saving.current) return;
      saving.current = true;
      void conversationActions.saveEdit(conversationId, messageId, text).finally(() => {
        saving.current = false;
      });
    }
  };
  return (
    <textarea
      ref={box}
      rows={2}
      data-part="edit-box"
      aria-label="Mesajı düzenle"
      value={text}
      class="w-full min-w-[14rem] resize-none rounded-lg border border-accent bg-field p-2 text-[0.84375rem] text-ink outline-none"
      onInput={(e) => conversationActions.store.getState().setEditing({ messageId, text: (e.currentTarget as HTMLTextAreaElement).value })}
      onKeyDown={onKeyDown}
    />
  );
}
