import type { ComponentChildren } from 'preact';
import type { RecordId } from '../../api/records';
import { useComposerActions, useComposerStore } from './composerContext';
import { openFileChooser, focusComposer } from './composerHandles';
import { ImageStudio } from './tools/ImageStudio';
import { EmojiPicker } from './tools/EmojiPicker';
import { GifStickerPanel } from './tools/GifStickerPanel';
import { PollForm } from './PollForm';
import { SchedulePanel } from './SchedulePanel';

export interface ComposerPanelsProps {
  conversationId: RecordId;
  /** The forward panel of the message actions, between the poll form and the schedule panel. */
  forwardPanel: ComponentChildren;
  /** Toggles a reaction on a message of the open conversation (the picker in reaction mode). */
  onReact(messageId: RecordId, emoji: string): void;
}

/** The panels that open above the composer. */
export function ComposerPanels({ conversationId, forwardPanel, onReact }: ComposerPanelsProps) {
  const composerActions = useComposerActions();
  const pollOpen = useComposerStore((s) => s.pollFormOpen);
  const scheduleOpen = useComposerStore((s) => s.schedulePanelOpen);
  const picker = useComposerStore((s) => s.emojiPicker);
  const gifOpen = useComposerStore((s) => s.gifPanelOpen);
  const store = composerActions.store.getState;

  const choose = (emoji: string) => {
    if (picker.targetId !== null) {
      onReact(picker.targetId, emoji);
      store().closeEmojiPicker();
      return;
    }
    store().setDraft(store().draft + emoji);
    focusComposer();
  };

  return (
    <>
      {pollOpen ? <PollForm conversationId={conversationId} /> : null}
      {forwardPanel}
      {scheduleOpen ? <SchedulePanel conversationId={conversationId} /> : null}
      {picker.open ? (
        // Opened for another message, or for the text box, while open: it starts over, the focus in it again.
        <EmojiPicker
          key={picker.targetId ?? ''}
          forReaction={picker.targetId !== null}
          setId={picker.setId}
          onSelectSet={(id) => store().selectEmojiSet(id)}
          onChoose={choose}
          onClose={() => store().closeEmojiPicker()}
        />
      ) : null}
      {gifOpen ? (
        <GifStickerPanel
          listStickers={composerActions.listStickers}
          onSendQuickReaction={(text) => composerActions.sendQuickReaction(conversationId, text)}
          onSendSavedSticker={(url, title) => composerActions.sendSavedSticker(conversationId, url, title)}
          onPickPhotoForSticker={() => {
            store().setGifPanelOpen(false);
            openFileChooser();
          }}
          onClose={() => store().setGifPanelOpen(false)}
        />
      ) : null}
    </>
  );
}

/** The image studio for the waiting image, sending into the open conversation. */
export function ImageStudioHost({ conversationId }: { conversationId: RecordId }) {
  const composerActions = useComposerActions();
  const file = useComposerStore((s) => s.studioFile);
  if (!file) return null;
  return (
    <ImageStudio
      key={conversationId}
      file={file}
      onClose={() => composerActions.store.getState().setStudioFile(null)}
      onSubmitEditedFile={(blob, name, sticker) => composerActions.submitEditedFile(conversationId, blob, name, sticker)}
    />
  );
}
