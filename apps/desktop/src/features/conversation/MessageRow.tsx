import { memo } from 'preact/compat';
import { useRef, useState } from 'preact/hooks';
import type { CosmeticsRecord, MessageRecord, RecordId } from '../../api/records';
import type { ClientStoreApi } from '../../store';
import { AttachmentView, Avatar } from '../attachments';
import { boundedList, boundedText, clockTime, RECEIPT_WORDS, receiptMark, rowReading, senderCard, senderName, SHOWN_ATTACHMENTS_MAX } from './conversationRows';
import { EditBox } from './EditBox';
import { MessageActionBar } from './MessageActionBar';
import { ReactionChips } from './ReactionChips';
import { RichText } from './richText/RichText';
import { RowBoundary } from './RowBoundary';
import { useConversationActions } from './conversationContext';

export interface MessageRowProps {
  conversationId: RecordId;
  message: MessageRecord;
  /** Continues the group of the shown message above. */
  continues: boolean;
  own: boolean;
  bubbles: boolean;
  /** The message this one replies to, when it is loaded. */
  repliedTo: MessageRecord | undefined;
  /** Pictures and videos wait for a click (read once per attachment). */
  dataSaver: boolean;
  /** The own bubbles wear the holographic look. */
  holo: boolean;
  /** The edit box stands in place of the text. */
  editing: boolean;
  /** The local translation shown under the text, if any. */
  translation: string | undefined;
  /** The sender's name plate and badge. */
  cosmetics: CosmeticsRecord | undefined;
  /** The own user's current avatar, for own rows in the stream style (null otherwise). */
  ownAvatar: string | null;
  /** The own user's name, read for own rows whose message names no sender (null for others' rows). */
  ownName: string | null;
  /** The list's one tab stop: the row the arrow keys last reached (the newest one at first). */
  current: boolean;
}

/**
 * Reopening a conversation loads the same messages again as new objects; a row whose message
 * reads the same keeps its rendering instead of building it anew. What a row shows from the rest
 * of the store comes in its props, chosen once by the list: a store change that concerns no row
 * reaches the list's few selectors, not hooks in every row.
 */
function sameRow(a: MessageRowProps, b: MessageRowProps): boolean {
  return (
    a.conversationId === b.conversationId &&
    a.editing === b.editing &&
    a.current === b.current &&
    a.translation === b.translation &&
    a.cosmetics === b.cosmetics &&
    a.ownAvatar === b.ownAvatar &&
    a.ownName === b.ownName &&
    a.continues === b.continues &&
    a.own === b.own &&
    a.bubbles === b.bubbles &&
    a.dataSaver === b.dataSaver &&
    a.holo === b.holo &&
    sameMessage(a.repliedTo, b.repliedTo) &&
    sameMessage(a.message, b.message)
  );
}

function sameMessage(a: MessageRecord | undefined, b: MessageRecord | undefined): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  return (
    a.id === b.id &&
    a.content === b.content &&
    a.is_edited === b.is_edited &&
    a.created_at === b.created_at &&
    a.delivered_count === b.delivered_count &&
    a.read_count === b.read_count &&
    a.sender_display_name === b.sender_display_name &&
    a.sender_avatar_url === b.sender_avatar_url &&
    a.reply_to_message_id === b.reply_to_message_id &&
    a.attachments.length === b.attachments.length &&
    a.attachments.every((x, i) => x.id === b.attachments[i].id) &&
    a.reactions.length === b.reactions.length &&
    a.reactions.every((x, i) => {
      const y = b.reactions[i];
      return x.emoji_key === y.emoji_key && x.count === y.count && x.reacted_by_me === y.reacted_by_me;
    })
  );
}

function openSenderCard(store: ClientStoreApi, message: MessageRecord, own: boolean) {
  const state = store.getState();
  const card = senderCard(message, own, state.user?.avatar_url ?? null);
  if (card) state.setModal(card);
}

function Attachments({ message, dataSaver }: { message: MessageRecord; dataSaver: boolean }) {
  const { shown, more } = boundedList(message.attachments, SHOWN_ATTACHMENTS_MAX);
  return (
    <div class="mt-1 flex flex-col gap-1.5">
      {shown.map((a) => (
        <AttachmentView key={a.id} attachment={a} dataSaver={dataSaver} />
      ))}
      {more > 0 ? (
        <span data-part="more-attachments" class="text-xs font-semibold text-ink-soft">
          +{more}
        </span>
      ) : null}
    </div>
  );
}

function Body({
  conversationId,
  message,
  inverted,
  dataSaver,
  editing,
  translation,
}: {
  conversationId: RecordId;
  message: MessageRecord;
  inverted: boolean;
  dataSaver: boolean;
  editing: boolean;
  translation: string | undefined;
}) {
  return (
    <>
      {editing ? (
        <EditBox conversationId={conversationId} messageId={message.id} />
      ) : message.content !== '' ? (
        <div data-part="message-text">
          <RichText content={message.content} inverted={inverted} />
        </div>
      ) : null}
      {message.attachments.length > 0 ? <Attachments message={message} dataSaver={dataSaver} /> : null}
      {translation ? (
        <div data-part="translation" class="mt-1 rounded-lg border border-line bg-surface-2 px-2 py-1 text-xs italic text-ink-muted">
          {boundedText(translation).text}
        </div>
      ) : null}
    </>
  );
}

// Plain glyphs: an icon component per own message costs more than the rest of its row.
function Receipt({ message }: { message: MessageRecord }) {
  const mark = receiptMark(message);
  return (
    <span data-receipt={mark} role="img" aria-label={RECEIPT_WORDS[mark]} class={`font-bold tracking-[-0.3em] ${mark === 'read' ? 'text-sky-300' : ''}`}>
      {mark === 'sent' ? '✓' : '✓✓'}
    </span>
  );
}

function SenderName({ message, own, cosmetics }: { message: MessageRecord; own: boolean; cosmetics: CosmeticsRecord | undefined }) {
  const conversationActions = useConversationActions();
  return (
    <span class="inline-flex items-center gap-1.5">
      <button
        type="button"
        class={`truncate text-[0.8125rem] font-bold text-ink hover:underline ${cosmetics?.nameplate_css ? `t-${cosmetics.nameplate_css}` : ''}`}
        onClick={() => openSenderCard(conversationActions.store, message, own)}
      >
        {senderName(message)}
      </button>
      {cosmetics?.badge_label ? (
        <span class="rounded-md bg-accent-soft px-1.5 py-px text-[0.625rem] font-bold uppercase text-accent-text">{cosmetics.badge_label}</span>
      ) : null}
    </span>
  );
}

/** The replied message's text for a quote, bounded like any text. */
function quoteText(repliedTo: MessageRecord | undefined): string {
  return boundedText(repliedTo?.content || 'Yanıtlanan mesaj', 1_000).text;
}

interface RowParts extends MessageRowProps {
  /** Holds the reaction line's place after its last chip went, while the pointer is on the row. */
  keepReactionLine: boolean;
}

function BubbleRow({ conversationId, message, continues, own, repliedTo, dataSaver, holo, editing, translation, cosmetics, keepReactionLine }: RowParts) {
  const bubbleClass = own ? `t-bubble-mine rounded-br-md ${holo ? 't-bubble-holo' : ''}` : 't-bubble-other rounded-bl-md border border-line';
  return (
    <div class={`flex flex-col ${own ? 'items-end' : 'items-start'} ${continues ? 'mt-0.5' : 'mt-3'}`}>
      <div class={`max-w-[74%] rounded-2xl px-3.5 py-2 shadow-sm ${bubbleClass}`} data-part="bubble">
        {!own && !continues ? (
          <div class="mb-0.5">
            <SenderName message={message} own={own} cosmetics={cosmetics} />
          </div>
        ) : null}
        {message.reply_to_message_id ? (
          // White at 80 % reads at 3.9:1 where the own bubble's gradient ends: the quote fades less there.
          <div data-part="reply-quote" class={`mb-1 border-l-2 pl-2 text-xs ${own ? 'border-white opacity-90' : 'border-accent opacity-80'}`}>
            <span class="line-clamp-2">{quoteText(repliedTo)}</span>
          </div>
        ) : null}
        <Body conversationId={conversationId} message={message} inverted={own} dataSaver={dataSaver} editing={editing} translation={translation} />
        <div class={`mt-0.5 flex items-center justify-end gap-1 text-[0.65625rem] ${own ? 'text-[rgba(255,255,255,0.8)]' : 'text-ink-soft'}`}>
          {message.is_edited ? <span>düzenlendi •</span> : null}
          <span>{clockTime(message.created_at)}</span>
          {own ? <Receipt message={message} /> : null}
        </div>
      </div>
      <ReactionChips conversationId={conversationId} message={message} align={own ? 'end' : undefined} keepLine={keepReactionLine} />
    </div>
  );
}

function StreamRow({ conversationId, message, continues, own, repliedTo, dataSaver, editing, translation, cosmetics, ownAvatar, keepReactionLine }: RowParts) {
  const conversationActions = useConversationActions();
  const time = clockTime(message.created_at);
  return (
    <div class={`flex gap-3 ${continues ? '' : 'mt-2.5'}`}>
      <div class="w-9 shrink-0">
        {continues ? (
          // Shown to the keyboard as to the pointer: while the focus is in the row as while it is hovered.
          <span class="invisible block pt-1 text-right text-[0.625rem] text-ink-soft group-focus-within:visible group-hover:visible">
            {time}
          </span>
        ) : (
          // The sender's name beside it opens the same card: the avatar is for the pointer only, so the
          // keyboard and a screen reader meet one control per sender.
          <button type="button" tabIndex={-1} aria-hidden="true" class="block" onClick={() => openSenderCard(conversationActions.store, message, own)}>
            <Avatar
              name={senderName(message) || 'T'}
              avatarUrl={own ? ownAvatar : (message.sender_avatar_url ?? null)}
              userId={message.sender_id ?? undefined}
              size="md"
            />
          </button>
        )}
      </div>
      <div class="min-w-0 flex-1">
        {message.reply_to_message_id ? (
          <div data-part="reply-quote" class="mb-0.5 truncate text-xs text-ink-soft">
            ↪ <b>{repliedTo?.sender_display_name || 'Yanıt'}</b>: {quoteText(repliedTo)}
          </div>
        ) : null}
        {continues ? null : (
          <div class="flex items-baseline gap-2">
            <SenderName message={message} own={own} cosmetics={cosmetics} />
            <span class="text-[0.6875rem] text-ink-soft">{time}</span>
            {message.is_edited ? <span class="text-[0.6875rem] text-ink-soft">(düzenlendi)</span> : null}
          </div>
        )}
        <Body conversationId={conversationId} message={message} inverted={false} dataSaver={dataSaver} editing={editing} translation={translation} />
        <ReactionChips conversationId={conversationId} message={message} keepLine={keepReactionLine} />
      </div>
    </div>
  );
}

/** One message of the list in the bubble or the stream style, with its hover action bar. */
export const MessageRow = memo(function MessageRow(props: MessageRowProps) {
  // The bar is built only for the row under the pointer or holding the focus: two hundred rows of
  // sixteen buttons each would cost more than the whole list. Pointer and focus are kept apart: the
  // focused chip that a press removes takes the focus with it, while the pointer still rests on the
  // row. Out of view, a row's content skips layout and paint until it scrolls in, remembering its
  // last size. The bar stands beside that content, not in it: it stands over the row's top edge,
  // which the content's containment would clip, and the containment never changes with the pointer
  // or the focus (switched on again, it gives a row shown on screen its placeholder height for a
  // frame, and the rows below jump between a press and its release, so a click lands elsewhere).
  // The bar comes after the content, so that Tab from the row reaches the sender's button, then the
  // bar, in the order they read.
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const active = hovered || focused;
  // While the pointer stays, the reaction line keeps its place when its last chip goes: the row does
  // not shrink away from under the pointer, and its bar stays where it was.
  const hadReactions = useRef(false);
  if (!hovered) hadReactions.current = false;
  else if (props.message.reactions.length > 0) hadReactions.current = true;
  const { message } = props;
  return (
    <li
      data-message-id={message.id}
      data-own={props.own}
      tabIndex={props.current ? 0 : -1}
      // The row is read as its content; its bar is a toolbar of its own, reached by Tab.
      aria-label={rowReading(message, { ownName: props.ownName, repliedTo: props.repliedTo, translation: props.translation })}
      class={`group relative px-5 focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-accent ${props.bubbles ? 'py-px' : 'py-0.5 hover:bg-hover'}`}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocusIn={() => setFocused(true)}
      onFocusOut={(e) => {
        if (!(e.currentTarget as HTMLElement).contains(e.relatedTarget as Node | null)) setFocused(false);
      }}
      onKeyDown={(e) => {
        // Escape in the row's bar goes back to the row itself. Only there: a press elsewhere in the
        // row may belong to a dialog it just opened (a sender's card) that has not taken the focus yet.
        if (e.key === 'Escape' && !e.defaultPrevented && (e.target as HTMLElement).closest('[data-part="message-actions"]')) {
          e.preventDefault();
          (e.currentTarget as HTMLElement).focus();
        }
      }}
    >
      <RowBoundary messageId={message.id} message={message}>
        <div class="[contain-intrinsic-size:auto_84px] [content-visibility:auto]">
          {props.bubbles ? <BubbleRow {...props} keepReactionLine={hadReactions.current} /> : <StreamRow {...props} keepReactionLine={hadReactions.current} />}
        </div>
        {active ? <MessageActionBar conversationId={props.conversationId} message={message} own={props.own} bubbles={props.bubbles} /> : null}
      </RowBoundary>
    </li>
  );
}, sameRow);
