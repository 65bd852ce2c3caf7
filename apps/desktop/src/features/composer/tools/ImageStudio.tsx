import ArrowUpRight from 'lucide-react/icons/arrow-up-right';
import Crop from 'lucide-react/icons/crop';
import EyeOff from 'lucide-react/icons/eye-off';
import PenLine from 'lucide-react/icons/pen-line';
import X from 'lucide-react/icons/x';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, Dialog, LAYERS } from '../../../ui';
import {
  arrowHead,
  blurSampleOrigin,
  BLUR_BLOCK_PX,
  canvasPoint,
  cropRect,
  meanColor,
  studioCanvasSize,
  studioFileName,
  type Point,
  type StudioMark,
} from './studioMath';

export type StudioTool = 'arrow' | 'pen' | 'blur' | 'crop';

const TOOLS: ReadonlyArray<{ id: StudioTool; label: string; icon: typeof PenLine }> = [
  { id: 'arrow', label: 'Ok Çiz', icon: ArrowUpRight },
  { id: 'pen', label: 'Kalem', icon: PenLine },
  { id: 'blur', label: 'Sansürle (Blur)', icon: EyeOff },
  { id: 'crop', label: 'Seçerek Kırp', icon: Crop },
];

export const STUDIO_COLORS = ['#ef4444', '#22c55e', '#eab308', '#38bdf8', '#ffffff'] as const;
/** Each swatch is read by its colour's name: its code says nothing to the ear. */
const COLOR_NAMES: Record<(typeof STUDIO_COLORS)[number], string> = { '#ef4444': 'Kırmızı', '#22c55e': 'Yeşil', '#eab308': 'Sarı', '#38bdf8': 'Mavi', '#ffffff': 'Beyaz' };

export interface ImageStudioProps {
  file: File;
  onClose(): void;
  onSubmitEditedFile(blob: Blob, fileName: string, saveAsSticker: boolean): Promise<void>;
}

interface Gesture {
  start: Point;
  snapshot: ImageData;
}

function drawArrow(ctx: CanvasRenderingContext2D, from: Point, to: Point, color: string) {
  ctx.strokeStyle = color;
  ctx.fillStyle = color;
  ctx.lineWidth = 4;
  ctx.lineCap = 'round';
  ctx.beginPath();
  ctx.moveTo(from.x, from.y);
  ctx.lineTo(to.x, to.y);
  ctx.stroke();
  const [a, b] = arrowHead(from, to);
  ctx.beginPath();
  ctx.moveTo(to.x, to.y);
  ctx.lineTo(a.x, a.y);
  ctx.lineTo(b.x, b.y);
  ctx.closePath();
  ctx.fill();
}

function blurAt(ctx: CanvasRenderingContext2D, point: Point) {
  const origin = blurSampleOrigin(point);
  const sample = ctx.getImageData(Math.round(origin.x), Math.round(origin.y), BLUR_BLOCK_PX, BLUR_BLOCK_PX);
  const [r, g, b] = meanColor(sample.data);
  ctx.fillStyle = `rgb(${r}, ${g}, ${b})`;
  ctx.fillRect(point.x - BLUR_BLOCK_PX / 2, point.y - BLUR_BLOCK_PX / 2, BLUR_BLOCK_PX, BLUR_BLOCK_PX);
}

/** Every image goes through here before it is sent: arrows, pen, blocks over secrets, crop. */
export function ImageStudio({ file, onClose, onSubmitEditedFile }: ImageStudioProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const gesture = useRef<Gesture | null>(null);
  const [tool, setTool] = useState<StudioTool>('arrow');
  const [color, setColor] = useState<string>(STUDIO_COLORS[0]);
  const [mark, setMark] = useState<StudioMark>('none');
  const [stickerName, setStickerName] = useState('Oyuncu Çıkartması');
  const [sending, setSending] = useState(false);
  const sendingRef = useRef(false);

  useEffect(() => {
    const url = URL.createObjectURL(file);
    const image = new Image();
    let live = true;
    image.onload = () => {
      const element = canvas.current;
      const ctx = element?.getContext('2d');
      if (!live || !element || !ctx) return;
      const size = studioCanvasSize({ width: image.naturalWidth, height: image.naturalHeight });
      element.width = size.width;
      element.height = size.height;
      ctx.drawImage(image, 0, 0, size.width, size.height);
    };
    image.src = url;
    return () => {
      live = false;
      URL.revokeObjectURL(url);
    };
  }, [file]);

  const pointOf = (event: PointerEvent): Point => {
    const element = canvas.current as HTMLCanvasElement;
    const rect = element.getBoundingClientRect();
    return canvasPoint(
      { x: event.clientX - rect.left, y: event.clientY - rect.top },
      { width: rect.width, height: rect.height },
      { width: element.width, height: element.height },
    );
  };
  const context = () => canvas.current?.getContext('2d', { willReadFrequently: true }) ?? null;

  const onPointerDown = (event: PointerEvent) => {
    const ctx = context();
    const element = canvas.current;
    if (!ctx || !element) return;
    // The canvas keeps the pointer until release, so a stroke ends even when the button comes up outside it.
    element.setPointerCapture?.(event.pointerId);
    const start = pointOf(event);
    gesture.current = { start, snapshot: ctx.getImageData(0, 0, element.width, element.height) };
    if (tool === 'pen') {
      ctx.beginPath();
      ctx.moveTo(start.x, start.y);
    }
  };

  const onPointerMove = (event: PointerEvent) => {
    const active = gesture.current;
    const ctx = context();
    if (!active || !ctx) return;
    const point = pointOf(event);
    if (tool === 'pen') {
      ctx.strokeStyle = color;
      ctx.lineWidth = 3.5;
      ctx.lineCap = 'round';
      ctx.lineTo(point.x, point.y);
      ctx.stroke();
    } else if (tool === 'blur') {
      blurAt(ctx, point);
    } else if (tool === 'arrow') {
      ctx.putImageData(active.snapshot, 0, 0);
      drawArrow(ctx, active.start, point, color);
    } else {
      ctx.putImageData(active.snapshot, 0, 0);
      ctx.strokeStyle = '#38bdf8';
      ctx.lineWidth = 2;
      ctx.strokeRect(active.start.x, active.start.y, point.x - active.start.x, point.y - active.start.y);
    }
  };

  const endGesture = (event: PointerEvent) => {
    const active = gesture.current;
    gesture.current = null;
    const ctx = context();
    const element = canvas.current;
    if (!active || !ctx || !element) return;
    if (tool !== 'crop') return;
    ctx.putImageData(active.snapshot, 0, 0);
    const rect = event.type === 'pointercancel' ? null : cropRect(active.start, pointOf(event));
    if (!rect) return;
    const pixels = ctx.getImageData(Math.round(rect.x), Math.round(rect.y), Math.round(rect.width), Math.round(rect.height));
    element.width = pixels.width;
    element.height = pixels.height;
    ctx.putImageData(pixels, 0, 0);
  };

  const send = async () => {
    const element = canvas.current;
    if (!element || sendingRef.current) return;
    sendingRef.current = true;
    setSending(true);
    try {
      const blob = await new Promise<Blob | null>((resolve) => element.toBlob(resolve, 'image/png'));
      if (!blob) return;
      await onSubmitEditedFile(blob, studioFileName(mark, stickerName), mark === 'sticker');
      onClose();
    } catch {
      // The studio stays open with the edited image; the composer has said what went wrong.
    } finally {
      sendingRef.current = false;
      setSending(false);
    }
  };

  // A dialog of the page's overlay layer: Escape and the backdrop close it, the focus stays inside.
  return (
    <Dialog title="Görsel Stüdyosu" onClose={onClose} layer={LAYERS.modal} width="lg" cardClass="max-w-3xl" backdropClass="bg-slate-950/70 p-4 backdrop-blur-sm" bare portal name="image-studio">
      <div data-part="image-studio" class="flex min-h-0 flex-col gap-3 overflow-y-auto bg-surface p-4">
        <div class="flex items-start justify-between gap-3">
          <h2 class="font-display text-sm font-bold text-ink">
            🎨 Görsel & Ekran Görüntüsü Stüdyosu (Kırp, Ok Çiz, Sansürle, Çıkartma Yap)
          </h2>
          <button type="button" aria-label="Kapat" class="rounded-lg p-1.5 text-ink-soft hover:bg-hover" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div class="flex flex-wrap items-center gap-1.5">
          {TOOLS.map(({ id, label, icon: Icon }) => (
            <button
              key={id}
              type="button"
              data-tool={id}
              aria-pressed={tool === id}
              class={`t-smooth inline-flex items-center gap-1.5 rounded-lg border px-[calc(0.625rem-1px)] py-[calc(0.375rem-1px)] text-xs font-semibold ${
                tool === id ? 'border-transparent twilight:border-accent-text t-btn-primary' : 'border-transparent bg-surface-2 text-ink hover:bg-hover'
              }`}
              onClick={() => setTool(id)}
            >
              <Icon size={14} /> {label}
            </button>
          ))}
          <span class="mx-1 h-5 w-px bg-line" />
          {STUDIO_COLORS.map((swatch) => (
            <button
              key={swatch}
              type="button"
              aria-label={COLOR_NAMES[swatch]}
              aria-pressed={color === swatch}
              // Its colour is what it offers: forced colours, which drop backgrounds, keep it.
              class={`h-6 w-6 rounded-full border-2 [forced-color-adjust:none] ${color === swatch ? 'border-ink [transform:scale(1.1)]' : 'border-line'}`}
              style={{ background: swatch }}
              onClick={() => setColor(swatch)}
            />
          ))}
        </div>
        <div class="flex max-h-[460px] justify-center overflow-auto rounded-xl bg-slate-900 p-2">
          <canvas
            ref={canvas}
            data-part="studio-canvas"
            class="max-w-full cursor-crosshair touch-none"
            onPointerDown={onPointerDown}
            onPointerMove={onPointerMove}
            onPointerUp={endGesture}
            onPointerCancel={endGesture}
          />
        </div>
        <div class="flex flex-wrap items-center gap-4 text-xs font-semibold text-ink">
          <label class="inline-flex items-center gap-1.5">
            <input type="checkbox" checked={mark === 'view-once'} onChange={(e) => setMark((e.currentTarget as HTMLInputElement).checked ? 'view-once' : 'none')} />
            Bir Kez Görüntüle (Açılınca İmha Olsun)
          </label>
          <label class="inline-flex items-center gap-1.5">
            <input type="checkbox" checked={mark === 'sticker'} onChange={(e) => setMark((e.currentTarget as HTMLInputElement).checked ? 'sticker' : 'none')} />
            Çıkartma (Sticker) Koleksiyonuma Kaydet
          </label>
          {mark === 'sticker' ? (
            <input
              value={stickerName}
              aria-label="Çıkartma adı"
              placeholder="Çıkartma adı..."
              class="rounded-lg border border-line-control bg-field px-2 py-1 text-xs text-ink outline-none focus:border-accent"
              onInput={(e) => setStickerName((e.currentTarget as HTMLInputElement).value)}
            />
          ) : null}
        </div>
        <div class="flex justify-end">
          <Button variant="primary" disabled={sending} onClick={send} data-part="studio-send">
            Sohbete Gönder
          </Button>
        </div>
      </div>
    </Dialog>
  );
}
