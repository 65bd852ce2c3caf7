import type { MutableRef } from 'preact/hooks';
import { useEffect, useRef } from 'preact/hooks';
import { Button } from '../../ui';
import { useCallActions } from '../calls';
import { STROKE_COLOR, type Stroke } from './roomCollab';

/** Board units; the two axes are scaled separately to the displayed size. */
export const BOARD_WIDTH = 720;
export const BOARD_HEIGHT = 210;

export interface BoardHandle {
  draw(stroke: Stroke): void;
  clear(): void;
}

/** Board coordinates of a pointer position on the displayed board. */
export function boardPoint(offsetX: number, offsetY: number, shownWidth: number, shownHeight: number) {
  return { x: (BOARD_WIDTH * offsetX) / (shownWidth || 1), y: (BOARD_HEIGHT * offsetY) / (shownHeight || 1) };
}

export function TacticsBoard({ roomId, handle }: { roomId: string; handle: MutableRef<BoardHandle | null> }) {
  const { sendRoomCollab } = useCallActions();
  const canvas = useRef<HTMLCanvasElement>(null);
  const last = useRef<{ x: number; y: number } | null>(null);

  useEffect(() => {
    const context = () => canvas.current?.getContext('2d') ?? null;
    handle.current = {
      draw(stroke) {
        const ctx = context();
        if (!ctx) return;
        ctx.strokeStyle = stroke.color;
        ctx.lineWidth = 3;
        ctx.lineCap = 'round';
        ctx.beginPath();
        ctx.moveTo(stroke.x1, stroke.y1);
        ctx.lineTo(stroke.x2, stroke.y2);
        ctx.stroke();
      },
      clear() {
        context()?.clearRect(0, 0, BOARD_WIDTH, BOARD_HEIGHT);
      },
    };
    // Strokes that arrive while the board is not shown are not drawn.
    return () => {
      handle.current = null;
    };
  }, [handle]);

  const pointAt = (event: PointerEvent) => {
    const rect = (event.currentTarget as HTMLCanvasElement).getBoundingClientRect();
    return boardPoint(event.clientX - rect.left, event.clientY - rect.top, rect.width, rect.height);
  };

  return (
    <div class="space-y-2">
      <div class="flex items-center justify-between gap-3">
        <p class="text-xs text-ink-muted">Harita taktiğini veya planını çiz — çizgilerin odadaki herkesin ekranında anında görünür!</p>
        <Button
          size="sm"
          onClick={() => {
            handle.current?.clear();
            sendRoomCollab(roomId, 'whiteboard_clear', {});
          }}
        >
          Tahtayı Temizle
        </Button>
      </div>
      <canvas
        ref={canvas}
        data-part="tactics-board"
        width={BOARD_WIDTH}
        height={BOARD_HEIGHT}
        class="h-48 w-full cursor-crosshair touch-none rounded-xl border border-line bg-slate-950/90"
        onPointerDown={(event) => {
          last.current = pointAt(event);
        }}
        onPointerMove={(event) => {
          const from = last.current;
          if (!from) return;
          const to = pointAt(event);
          const stroke = { x1: from.x, y1: from.y, x2: to.x, y2: to.y, color: STROKE_COLOR };
          handle.current?.draw(stroke);
          sendRoomCollab(roomId, 'whiteboard_stroke', stroke);
          last.current = to;
        }}
        onPointerUp={() => {
          last.current = null;
        }}
      />
    </div>
  );
}
