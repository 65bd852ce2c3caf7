// One attachment of a message: a picture with its lightbox, a sticker, a video, a voice note, a
// view-once photo or video, or a file chip. Media is fetched with the access token into blob
// addresses; the service's path never goes straight to an image or a player.

import Download from 'lucide-react/icons/download';
import { useState } from 'preact/hooks';
import type { AttachmentRecord } from '../../api/records';
import { formatFileSize } from '../../lib/display';
import { itemName } from '../../ui';
import { attachmentKind } from './attachmentKind';
import { FileChip } from './FileChip';
import { ImageLightbox } from './ImageLightbox';
import { useMediaLoad } from './useMediaUrl';
import { ViewOnceItem } from './ViewOnceItem';
import { VoiceNoteCard } from './VoiceNoteCard';

export interface AttachmentViewProps {
  attachment: AttachmentRecord;
  /** Read once, when the item first shows: switching it later leaves shown items as they are. */
  dataSaver?: boolean;
}

export function AttachmentView({ attachment, dataSaver = false }: AttachmentViewProps) {
  const kind = attachmentKind(attachment);
  const [allowed, setAllowed] = useState(!dataSaver);
  const [lightbox, setLightbox] = useState(false);
  const visual = kind === 'image' || kind === 'sticker' || kind === 'video';
  const load = useMediaLoad(attachment.download_url, visual && allowed);

  if (kind === 'view-once') return <ViewOnceItem attachment={attachment} />;
  if (visual && !allowed) {
    const gate = `Veri Tasarrufu Açık — Görseli Yükle (${formatFileSize(attachment.size_bytes)})`;
    return (
      <button
        type="button"
        data-part="data-saver-gate"
        aria-label={itemName(gate, attachment.original_filename)}
        onClick={() => setAllowed(true)}
        class="t-smooth inline-flex items-center gap-2 rounded-xl border border-dashed border-line-strong bg-surface-2 px-3 py-2 text-xs font-semibold text-ink-muted hover:text-ink"
      >
        <Download size={14} />
        {gate}
      </button>
    );
  }
  if (kind === 'voice') return <VoiceNoteCard attachment={attachment} />;
  if (load.state === 'ready' && kind === 'sticker') {
    return (
      <img
        data-part="sticker"
        src={load.url}
        alt={attachment.original_filename}
        draggable={false}
        class="pointer-events-none h-32 w-32 select-none object-contain drop-shadow-lg"
      />
    );
  }
  if (load.state === 'ready' && kind === 'image') {
    return (
      <>
        <button type="button" data-part="image" class="block overflow-hidden rounded-xl border border-line-strong hover:brightness-105" onClick={() => setLightbox(true)}>
          <img src={load.url} alt={attachment.original_filename} class="block max-h-64 max-w-[min(320px,100%)] object-cover" />
        </button>
        {lightbox ? <ImageLightbox url={load.url} alt={attachment.original_filename} onClose={() => setLightbox(false)} /> : null}
      </>
    );
  }
  if (load.state === 'ready' && kind === 'video') {
    return (
      <div data-part="video" class="w-full max-w-md overflow-hidden rounded-xl bg-black">
        <video src={load.url} controls class="max-h-72 w-full" />
      </div>
    );
  }
  return <FileChip attachment={attachment} />;
}
