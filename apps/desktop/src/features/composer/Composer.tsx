import BarChart3 from 'lucide-react/icons/bar-chart-3';
import BellOff from 'lucide-react/icons/bell-off';
import CalendarClock from 'lucide-react/icons/calendar-clock';
import Mic from 'lucide-react/icons/mic';
import Paperclip from 'lucide-react/icons/paperclip';
import SendHorizontal from 'lucide-react/icons/send-horizontal';
import Smile from 'lucide-react/icons/smile';
import Square from 'lucide-react/icons/square';
import Sticker from 'lucide-react/icons/sticker';
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { IconButton } from '../../ui';
import { useComposerActions, useComposerStore } from './composerContext';
import { textBoxHeight } from './composerLogic';
import { REPLY_NOTE_ID, registerComposerFocus, registerFileChooser } from './composerHandles';
import { useVoiceRecorder } from './useVoiceRecorder';

/** The strip at the foot of the conversation: files, voice notes, the text box and the tool toggles. */
export function Composer({ conversationId }: { conversationId: RecordId }) {
  const composerActions = useComposerActions();
  const draft = useComposerStore((s) => s.draft);
  const uploadBusy = useComposerStore((s) => s.uploadBusy);
  const silent = useComposerStore((s) => s.silentSending);
  const gifOpen = useComposerStore((s) => s.gifPanelOpen);
  const pollOpen = useComposerStore((s) => s.pollFormOpen);
  const scheduleOpen = useComposerStore((s) => s.schedulePanelOpen);
  const pickerForComposer = useComposerStore((s) => s.emojiPicker.open && s.emojiPicker.targetId === null);
  const channelName = useComposerStore((s) => s.activeChannelName);
  const replying = useComposerStore((s) => s.replyTarget !== null);
  // One line, cut with an ellipsis in a narrow window; the title keeps the whole hint.
  const placeholder = `${channelName || 'Sohbet'} için mesaj yaz (Alt satır: Shift+Enter)...`;
  const box = useRef<HTMLTextAreaElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const voice = useVoiceRecorder(conversationId);
  const store = composerActions.store.getState;

  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${textBoxHeight(element.scrollHeight)}px`;
  }, [draft]);

  useLayoutEffect(() => {
    const unregisterFocus = registerComposerFocus(() => box.current?.focus());
    const unregisterChooser = registerFileChooser(() => chooser.current?.click());
    return () => {
      unregisterFocus();
      unregisterChooser();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
      event.preventDefault();
      void composerActions.sendDraft();
    }
  };
  const blank = draft.trim() === '';

  return (
    <div data-part="composer" class="shrink-0 px-4 pb-4 pt-1">
      {/* The field keeps about 200 px for words: in a narrow column or at a large zoom the tools
          after it wrap to a second line, at its right end, instead of squeezing it. */}
      <div class="t-float-field flex flex-wrap items-end justify-end gap-1 rounded-2xl p-1.5">
        <input
          ref={chooser}
          type="file"
          class="hidden"
          data-part="file-chooser"
          onChange={(event) => {
            const input = event.currentTarget as HTMLInputElement;
            const file = input.files?.[0];
            input.value = '';
            if (file) void composerActions.takeFile(file);
          }}
        />
        <IconButton label="Dosya veya fotoğraf ekle" disabled={uploadBusy} onClick={() => chooser.current?.click()}>
          <Paperclip size={18} />
        </IconButton>
        <button
          type="button"
          title={voice.recording ? 'Sesli Mesajı Gönder' : 'Sesli Mesaj Kaydet'}
          aria-label={voice.recording ? 'Sesli Mesajı Gönder' : 'Sesli Mesaj Kaydet'}
          data-recording={voice.recording}
          class={`t-smooth inline-flex h-9 shrink-0 items-center justify-center gap-1 rounded-xl px-2 text-xs font-bold ${
            voice.recording ? 'bg-rose-600 text-white' : 'text-ink-soft hover:bg-hover hover:text-ink'
          }`}
          onClick={() => void voice.toggle()}
        >
          {voice.recording ? (
            <>
              <Square size={13} fill="currentColor" /> {voice.seconds}s
            </>
          ) : (
            <Mic size={18} />
          )}
        </button>
        <textarea
          ref={box}
          rows={1}
          data-part="composer-input"
          value={draft}
          placeholder={placeholder}
          title={placeholder}
          aria-label={placeholder}
          aria-describedby={replying ? REPLY_NOTE_ID : undefined}
          class="max-h-36 min-h-9 min-w-[200px] flex-1 basis-[200px] resize-none rounded-lg bg-transparent px-2 py-2 text-[0.875rem] leading-5 text-ellipsis text-ink outline-none focus-visible:outline-2 focus-visible:outline-solid focus-visible:outline-accent placeholder:truncate placeholder:text-ink-soft"
          onInput={(event) => {
            store().setDraft((event.currentTarget as HTMLTextAreaElement).value);
            composerActions.noteTyping(conversationId);
          }}
          onKeyDown={onKeyDown}
        />
        <IconButton
          label={silent ? 'Sessiz Gönderim Açık (Karşıda ses çalmaz)' : 'Sessiz Gönder'}
          active={silent}
          onClick={() => store().setSilentSending(!silent)}
        >
          <BellOff size={17} />
        </IconButton>
        <IconButton label="GIF & Çıkartma Stüdyosu" active={gifOpen} onClick={() => store().setGifPanelOpen(!gifOpen)}>
          <Sticker size={17} />
        </IconButton>
        <IconButton label="Canlı Anket Oluştur" active={pollOpen} onClick={() => store().setPollFormOpen(!pollOpen)}>
          <BarChart3 size={17} />
        </IconButton>
        <IconButton label="Zamanlanmış Mesaj" active={scheduleOpen} onClick={() => store().setSchedulePanelOpen(!scheduleOpen)}>
          <CalendarClock size={17} />
        </IconButton>
        <IconButton label="Emoji Seçici" active={pickerForComposer} onClick={() => store().toggleComposerEmojiPicker()}>
          <Smile size={17} />
        </IconButton>
        <button
          type="button"
          aria-label="Gönder"
          data-part="send"
          disabled={blank || uploadBusy}
          class="t-btn-primary inline-flex h-9 w-10 shrink-0 items-center justify-center rounded-xl disabled:cursor-not-allowed disabled:opacity-50"
          onClick={() => void composerActions.sendDraft()}
        >
          <SendHorizontal size={17} />
        </button>
      </div>
    </div>
  );
}
