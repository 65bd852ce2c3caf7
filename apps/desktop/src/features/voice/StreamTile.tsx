// One live screen share or camera of the voice room, with a shared laser pointer (Alt held over the
// picture), picture-in-picture, full screen and, for other people's streams, a report button.

import Flag from 'lucide-react/icons/flag';
import Maximize from 'lucide-react/icons/maximize';
import PictureInPicture2 from 'lucide-react/icons/picture-in-picture-2';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { SharedVideo } from '../../store';
import { IconButton, itemName } from '../../ui';
import { useCallActions } from '../calls';
import { parseLaser, percentOf } from './roomCollab';
import { useRoomCollab } from './useRoomCollab';

export interface StreamTileProps {
  item: SharedVideo;
  badgeLabel: string;
  roomId: string;
  onReportStream?(): void;
}

export function StreamTile({ item, badgeLabel, roomId, onReportStream }: StreamTileProps) {
  const { sendRoomCollab } = useCallActions();
  const video = useRef<HTMLVideoElement>(null);
  const [dot, setDot] = useState<{ x: number; y: number } | null>(null);

  useEffect(() => {
    const element = video.current;
    if (!element) return undefined;
    item.track.attach(element);
    return () => {
      item.track.detach(element);
    };
  }, [item.track]);

  useRoomCollab(roomId, (message) => {
    if (message.kind !== 'laser') return;
    const point = parseLaser(message.payload);
    if (point) setDot(point);
  });

  // Several tiles show at once: each button says whose picture it acts on.
  const named = (label: string) => itemName(label, `${item.participantName} • ${badgeLabel}`);

  const aim = (event: PointerEvent) => {
    if (!event.altKey) return;
    const rect = (event.currentTarget as HTMLElement).getBoundingClientRect();
    const point = { x: percentOf(event.clientX - rect.left, rect.width), y: percentOf(event.clientY - rect.top, rect.height) };
    setDot(point);
    sendRoomCollab(roomId, 'laser', point);
  };

  return (
    <figure
      data-part="stream-tile"
      data-identity={item.participantIdentity}
      title="Alt tuşuna basılı tutarak ekran üzerinde canlı Lazer İşaretçi tutabilirsin"
      onPointerMove={aim}
      class="relative aspect-video max-h-[340px] w-full overflow-hidden rounded-2xl border border-line bg-black shadow-lg"
    >
      <video ref={video} autoplay playsInline muted={item.isLocal} class="h-full w-full object-contain" />
      {/* No backdrop filter over the picture: it would be recomposited with every video frame. */}
      <figcaption class="absolute left-3 top-3 flex items-center gap-2 rounded-lg bg-black/70 px-2.5 py-1 text-xs font-semibold text-white">
        <span class="h-2 w-2 animate-pulse rounded-full bg-red-500" />
        {item.participantName} • {badgeLabel}
      </figcaption>
      <div class="absolute right-2 top-2 flex gap-1 rounded-lg bg-black/60 p-0.5 text-white">
        {!item.isLocal && onReportStream ? (
          <IconButton label={named('Yayını Raporla')} size={1.9} class="!text-white hover:!bg-white/15" onClick={onReportStream}>
            <Flag size={14} />
          </IconButton>
        ) : null}
        <IconButton
          label={named('Görüntü İçinde Görüntü (PiP — Köşeye Küçült)')}
          size={1.9}
          class="!text-white hover:!bg-white/15"
          onClick={() => video.current?.requestPictureInPicture?.().catch(() => undefined)}
        >
          <PictureInPicture2 size={14} />
        </IconButton>
        <IconButton label={named('Tam Ekran')} size={1.9} class="!text-white hover:!bg-white/15" onClick={() => video.current?.requestFullscreen?.().catch(() => undefined)}>
          <Maximize size={14} />
        </IconButton>
      </div>
      {dot ? (
        <span
          data-part="laser"
          class="pointer-events-none absolute h-4 w-4 -translate-x-1/2 -translate-y-1/2 rounded-full bg-red-500 ring-4 ring-red-500/40"
          style={{ left: `${dot.x}%`, top: `${dot.y}%` }}
        />
      ) : null}
    </figure>
  );
}
