// Geometry and pixel work of the image studio, apart from the canvas so it can be checked alone.

export const STUDIO_MAX_WIDTH = 760;
export const STUDIO_MAX_HEIGHT = 440;
/** A crop smaller than this on either side only disappears. */
export const MIN_CROP_PX = 24;
export const BLUR_BLOCK_PX = 22;
export const ARROW_HEAD_PX = 15;

export interface Size {
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

export interface Rect extends Point, Size {}

/** Images shrink to fit 760 × 440 and are never enlarged. */
export function studioCanvasSize(image: Size): Size {
  const scale = Math.min(1, STUDIO_MAX_WIDTH / image.width, STUDIO_MAX_HEIGHT / image.height);
  return { width: Math.max(1, Math.round(image.width * scale)), height: Math.max(1, Math.round(image.height * scale)) };
}

/** A pointer offset on the displayed canvas, in canvas pixels. */
export function canvasPoint(offset: Point, displayed: Size, canvas: Size): Point {
  return {
    x: displayed.width > 0 ? (offset.x * canvas.width) / displayed.width : offset.x,
    y: displayed.height > 0 ? (offset.y * canvas.height) / displayed.height : offset.y,
  };
}

/** The crop rectangle, or null when it is too small to apply. */
export function cropRect(start: Point, end: Point): Rect | null {
  const rect = {
    x: Math.min(start.x, end.x),
    y: Math.min(start.y, end.y),
    width: Math.abs(end.x - start.x),
    height: Math.abs(end.y - start.y),
  };
  return rect.width > MIN_CROP_PX && rect.height > MIN_CROP_PX ? rect : null;
}

/** The sample block of a blur stroke at a point: 22 × 22 from the point less 11, clamped at 0. */
export function blurSampleOrigin(point: Point): Point {
  const half = BLUR_BLOCK_PX / 2;
  return { x: Math.max(0, point.x - half), y: Math.max(0, point.y - half) };
}

/** The mean red, green and blue of RGBA pixels, each rounded; alpha is ignored. */
export function meanColor(rgba: ArrayLike<number>): [number, number, number] {
  const pixels = Math.max(1, Math.floor(rgba.length / 4));
  let r = 0;
  let g = 0;
  let b = 0;
  for (let i = 0; i + 3 < rgba.length; i += 4) {
    r += rgba[i];
    g += rgba[i + 1];
    b += rgba[i + 2];
  }
  return [Math.round(r / pixels), Math.round(g / pixels), Math.round(b / pixels)];
}

/** The two back corners of an arrow head pointing at `tip`, 30 degrees either side of the line. */
export function arrowHead(from: Point, tip: Point): [Point, Point] {
  const angle = Math.atan2(tip.y - from.y, tip.x - from.x);
  const corner = (side: number): Point => ({
    x: tip.x - ARROW_HEAD_PX * Math.cos(angle + side * (Math.PI / 6)),
    y: tip.y - ARROW_HEAD_PX * Math.sin(angle + side * (Math.PI / 6)),
  });
  return [corner(-1), corner(1)];
}

export type StudioMark = 'none' | 'view-once' | 'sticker';

/** "view_once_" and "sticker_" tell the attachment view how to show the file. */
export function studioFileName(mark: StudioMark, stickerName: string): string {
  if (mark === 'view-once') return 'view_once_ekran_goruntusu.png';
  if (mark === 'sticker') return `sticker_${stickerName.replace(/\s+/g, '_')}.png`;
  return 'ekran_goruntusu.png';
}
