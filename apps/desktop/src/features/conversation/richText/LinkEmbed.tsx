import Play from 'lucide-react/icons/play';
import { useState } from 'preact/hooks';
import { MUSIC_PLAYER_PERMISSIONS, PLAYER_PERMISSIONS, PLAYER_SANDBOX } from '../../../lib/playerFrame';
import { linkPreview, type LinkPreview } from './linkPreview';

function VideoCard({ preview }: { preview: Extract<LinkPreview, { kind: 'video' }> }) {
  const [playing, setPlaying] = useState(false);
  return (
    <div class="w-full max-w-md overflow-hidden rounded-xl border border-line bg-slate-950" data-part="video-embed">
      {playing ? (
        <iframe
          class="aspect-video w-full"
          src={preview.embedUrl}
          title="YouTube Oynatıcı"
          sandbox={PLAYER_SANDBOX}
          referrerpolicy="strict-origin-when-cross-origin"
          allow={PLAYER_PERMISSIONS}
          allowFullScreen
        />
      ) : (
        <button type="button" class="group relative block aspect-video w-full" onClick={() => setPlaying(true)}>
          <img
            src={preview.thumbnailUrl}
            alt="YouTube Önizleme"
            loading="lazy"
            class="h-full w-full object-cover opacity-85 transition-opacity group-hover:opacity-100"
          />
          <span class="absolute inset-0 m-auto flex h-12 w-12 items-center justify-center rounded-full bg-red-600 text-white shadow-lg transition-transform group-hover:[transform:scale(1.1)]">
            <Play size={22} fill="currentColor" />
          </span>
        </button>
      )}
      <div class="flex items-center justify-between gap-2 bg-slate-900 px-3 py-1.5 text-[0.6875rem]">
        <span class="font-semibold text-red-400">▶ YouTube Satır İçi Video</span>
        <span class="max-w-[180px] truncate text-slate-400">{preview.host}</span>
      </div>
    </div>
  );
}

/** The preview under a message for one link; nothing for a link without one. */
export function LinkEmbed({ url }: { url: string }) {
  const preview = linkPreview(url);
  if (!preview) return null;
  if (preview.kind === 'video') return <VideoCard preview={preview} />;
  if (preview.kind === 'music') {
    return (
      <iframe
        class="h-20 w-full max-w-md rounded-xl border border-line"
        src={preview.embedUrl}
        title="Spotify Önizleme"
        sandbox={PLAYER_SANDBOX}
        allow={MUSIC_PLAYER_PERMISSIONS}
        loading="lazy"
      />
    );
  }
  return (
    <div class="w-full max-w-sm rounded-xl border border-violet-300 bg-violet-50 p-3 text-violet-900" data-part="live-embed">
      <div class="text-sm font-bold">🟣 {preview.platform} Canlı Yayın</div>
      <div class="mt-0.5 truncate text-xs opacity-75">{preview.url}</div>
      <a
        href={preview.url}
        target="_blank"
        rel="noopener noreferrer"
        class="mt-2 inline-block rounded-lg bg-violet-600 px-3 py-1 text-xs font-semibold text-white hover:bg-violet-500"
      >
        İzle
      </a>
    </div>
  );
}
