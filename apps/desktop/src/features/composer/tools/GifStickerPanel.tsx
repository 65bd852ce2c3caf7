import X from 'lucide-react/icons/x';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { StickerRecord } from '../../../api/endpoints';
import { usePanelFocus } from '../../../ui';
import { matchingReactions } from './toolData';

// A plain gradient: the host's engine predates the interpolation hints of generated utilities.
const REACTION_GRADIENT = 'linear-gradient(135deg, #4f46e5, #c026d3)';

export interface GifStickerPanelProps {
  onSendQuickReaction(text: string): Promise<void>;
  onPickPhotoForSticker(): void;
  onSendSavedSticker(mediaUrl: string, title: string): Promise<void>;
  onClose(): void;
  listStickers(): Promise<StickerRecord[]>;
}

/** Canned gamer reactions and the user's own stickers; a choice closes the panel. */
export function GifStickerPanel({
  onSendQuickReaction,
  onPickPhotoForSticker,
  onSendSavedSticker,
  onClose,
  listStickers,
}: GifStickerPanelProps) {
  const [tab, setTab] = useState<'gif' | 'stickers'>('gif');
  const [search, setSearch] = useState('');
  const [stickers, setStickers] = useState<StickerRecord[]>([]);
  // One choice at a time: a double click sends once.
  const sending = useRef(false);

  useEffect(() => {
    let live = true;
    listStickers()
      .then((list) => {
        if (live && Array.isArray(list)) setStickers(list);
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [listStickers]);

  const choose = (send: () => Promise<void>) => {
    if (sending.current) return;
    sending.current = true;
    onClose();
    void send().finally(() => {
      sending.current = false;
    });
  };

  const tabClass = (selected: boolean) =>
    `t-smooth rounded-lg px-3 py-1.5 text-xs font-bold ${selected ? 'bg-accent-soft text-accent-text' : 'text-ink-muted hover:bg-hover'}`;

  const panel = usePanelFocus<HTMLDivElement>(onClose);
  return (
    <div ref={panel.ref} onKeyDown={panel.onKeyDown} data-part="gif-panel" class="mx-4 mb-2 rounded-2xl border border-line bg-surface p-3 shadow-lg">
      <div class="mb-2 flex items-center justify-between gap-2">
        <h3 class="text-sm font-bold text-ink">GIF & Çıkartma Stüdyosu</h3>
        <button type="button" aria-label="Kapat" class="rounded-md p-1 text-ink-soft hover:bg-hover" onClick={onClose}>
          <X size={14} />
        </button>
      </div>
      <div class="mb-2 flex gap-1">
        <button type="button" class={tabClass(tab === 'gif')} onClick={() => setTab('gif')}>
          GIF & Tepkiler
        </button>
        <button type="button" class={tabClass(tab === 'stickers')} onClick={() => setTab('stickers')}>
          Çıkartmalarım ({stickers.length})
        </button>
      </div>
      {tab === 'gif' ? (
        <>
          <input
            value={search}
            aria-label="GIF veya oyuncu tepkisi ara"
            placeholder="GIF veya oyuncu tepkisi ara (gg, clutch, nt)..."
            class="mb-2 w-full rounded-lg border border-line-control bg-field px-2.5 py-1.5 text-sm text-ink outline-none focus:border-accent"
            onInput={(e) => setSearch((e.currentTarget as HTMLInputElement).value)}
          />
          <div class="grid grid-cols-2 gap-1.5">
            {matchingReactions(search).map((r) => (
              <button
                key={r.id}
                type="button"
                data-reaction={r.id}
                class="t-smooth rounded-xl px-3 py-3 text-left text-xs font-extrabold text-white hover:brightness-110"
                style={{ background: REACTION_GRADIENT }}
                onClick={() => choose(() => onSendQuickReaction(r.text))}
              >
                {r.label}
              </button>
            ))}
          </div>
        </>
      ) : (
        <>
          <button
            type="button"
            class="t-smooth mb-2 w-full rounded-xl border border-dashed border-accent px-3 py-2 text-xs font-bold text-accent-text hover:bg-accent-soft"
            onClick={onPickPhotoForSticker}
          >
            + Kendi Fotoğrafından Tek Tıkla Çıkartma Yap
          </button>
          {stickers.length === 0 ? (
            <p class="text-xs text-ink-soft">Henüz kayıtlı çıkartman yok. Yukarıdan fotoğraf seçip hemen oluştur!</p>
          ) : (
            <div class="grid grid-cols-3 gap-1.5">
              {stickers.map((s) => (
                <button
                  key={s.id}
                  type="button"
                  data-sticker={s.id}
                  class="t-smooth truncate rounded-xl border border-line bg-surface-2 px-2 py-2 text-xs font-semibold text-ink hover:border-accent"
                  onClick={() => choose(() => onSendSavedSticker(s.media_url, s.title))}
                >
                  ✨ {s.title}
                </button>
              ))}
            </div>
          )}
        </>
      )}
    </div>
  );
}
