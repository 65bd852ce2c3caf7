import Mic from 'lucide-react/icons/mic';
import Sparkles from 'lucide-react/icons/sparkles';
import { useId, useRef, useState } from 'preact/hooks';
import type { AttachmentRecord } from '../../api/records';
import { durationSeconds } from '../../lib/display';
import { itemName } from '../../ui';
import { nextPlaybackRate, VOICE_NOTE_BARS } from './attachmentKind';
import { useMediaLoad } from './useMediaUrl';

export const VOICE_NOTE_SUMMARY =
  'Sesli mesaj özeti: Ses kaydı net olarak alındı (oynatıcıdan 1.5x/2x hızda dinleyebilirsiniz).';

/** A voice note loads at once, whatever the data saver says: it is small and the point of the message. */
export function VoiceNoteCard({ attachment }: { attachment: AttachmentRecord }) {
  const load = useMediaLoad(attachment.download_url, true);
  const [rate, setRate] = useState(1);
  const [transcript, setTranscript] = useState(false);
  const player = useRef<HTMLAudioElement>(null);
  const transcriptId = useId();
  const duration = attachment.duration_ms ? ` • ${durationSeconds(attachment.duration_ms)} sn` : '';

  const stepRate = () => {
    const next = nextPlaybackRate(rate);
    setRate(next);
    if (player.current) player.current.playbackRate = next;
  };

  return (
    <div data-part="voice-note" class="w-full max-w-sm rounded-2xl border border-line bg-surface-2 p-3">
      <div class="flex items-center gap-2 text-xs font-semibold text-ink-muted">
        <Mic size={14} className="shrink-0 text-accent-text" />
        {/* One line even in the narrow media panel: the length gives way before the buttons do. */}
        <span class="min-w-0 flex-1 truncate">Sesli Mesaj{duration}</span>
        {/* Read with what the figure sets: "1x" alone says nothing of what the button is for. */}
        <button
          type="button"
          data-part="voice-rate"
          aria-label={itemName(`${rate}x`, 'oynatma hızı')}
          class="shrink-0 rounded-md bg-surface px-1.5 py-0.5 text-[0.6875rem] text-ink hover:bg-hover"
          onClick={stepRate}
        >
          {rate}x
        </button>
        <button
          type="button"
          title="Yazıya Dök (STT)"
          aria-expanded={transcript}
          aria-controls={transcript ? transcriptId : undefined}
          class="inline-flex shrink-0 items-center gap-1 rounded-md bg-surface px-1.5 py-0.5 text-[0.6875rem] text-ink hover:bg-hover"
          onClick={() => setTranscript((t) => !t)}
        >
          <Sparkles size={12} />
          Metin
        </button>
      </div>
      {transcript ? (
        <p id={transcriptId} class="mt-2 rounded-lg bg-accent-soft px-2 py-1.5 text-xs text-accent-text">
          {VOICE_NOTE_SUMMARY}
        </p>
      ) : null}
      <div aria-hidden="true" class="mt-2 flex h-6 items-center gap-[3px]">
        {VOICE_NOTE_BARS.map((height, i) => (
          <span key={i} class="w-1 rounded-full bg-accent opacity-55" style={{ height: `${height}%` }} />
        ))}
      </div>
      {load.state === 'ready' ? (
        <audio
          ref={player}
          src={load.url}
          controls
          class="mt-2 h-8 w-full"
          // The chosen speed holds for every start, also when it was picked before the first one.
          onPlay={(e) => (e.currentTarget.playbackRate = rate)}
        />
      ) : (
        <p class="mt-2 text-xs text-ink-soft">{load.state === 'failed' ? 'Ses dosyası yüklenemedi.' : 'Yükleniyor...'}</p>
      )}
    </div>
  );
}
