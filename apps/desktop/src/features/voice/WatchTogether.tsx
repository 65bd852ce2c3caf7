import { useState } from 'preact/hooks';
import { useCallActions } from '../calls';
import { Button, INPUT_CLASS } from '../../ui';
import { PLAYER_PERMISSIONS, PLAYER_SANDBOX } from '../../lib/playerFrame';
import { embedAddress, extractVideoId, watchAddress } from './roomCollab';

export function WatchTogether({ roomId, videoId, onVideo }: { roomId: string; videoId: string; onVideo(id: string): void }) {
  const { store, sendRoomCollab } = useCallActions();
  const [link, setLink] = useState(() => watchAddress(videoId));
  const submit = (event: Event) => {
    event.preventDefault();
    const id = extractVideoId(link);
    const { showToast, user } = store.getState();
    if (!id) {
      showToast('error', 'Geçerli bir YouTube video bağlantısı yapıştırın.');
      return;
    }
    onVideo(id);
    sendRoomCollab(roomId, 'watch_sync', { ytId: id, by: user?.username ?? '' });
    showToast('success', 'Video odadaki herkesle senkronize edildi!');
  };
  return (
    <div class="grid gap-4 md:grid-cols-[minmax(0,1.4fr)_minmax(0,1fr)]">
      <div class="aspect-video max-h-64 overflow-hidden rounded-xl border border-line bg-black">
        <iframe
          key={videoId}
          data-part="watch-player"
          class="h-full w-full"
          src={embedAddress(videoId)}
          title="Birlikte İzle"
          sandbox={PLAYER_SANDBOX}
          referrerpolicy="strict-origin-when-cross-origin"
          allow={PLAYER_PERMISSIONS}
          allowFullScreen
        />
      </div>
      <form class="flex flex-col gap-2" onSubmit={submit}>
        <h3 class="font-display text-sm font-bold text-ink">Odayla Senkronize Video Aç</h3>
        <p class="text-xs text-ink-muted">Yapıştırdığın YouTube bağlantısı odadaki tüm arkadaşlarında aynı anda açılır!</p>
        <input
          class={INPUT_CLASS}
          data-part="watch-link"
          value={link}
          aria-label="Video bağlantısı"
          placeholder="https://www.youtube.com/watch?v=..."
          onInput={(e) => setLink((e.currentTarget as HTMLInputElement).value)}
        />
        <div class="flex gap-2">
          <Button type="submit" variant="primary" size="sm" class="flex-1">
            Herkeste Senkronize Aç
          </Button>
          <a
            href={watchAddress(videoId)}
            target="_blank"
            rel="noopener noreferrer"
            title="Telif kısıtlı müzik videolarını tarayıcıda aç"
            class="t-smooth inline-flex items-center justify-center rounded-lg border border-line px-3 text-ink-muted hover:bg-hover hover:text-ink"
          >
            ↗
          </a>
        </div>
      </form>
    </div>
  );
}
