import { describe, expect, it } from 'vitest';
import { arrowHead, blurSampleOrigin, cropRect, meanColor, studioCanvasSize, studioFileName } from './studioMath';

describe('studioCanvasSize', () => {
  it.each([
    [{ width: 1920, height: 1080 }, { width: 760, height: 428 }],
    [{ width: 300, height: 200 }, { width: 300, height: 200 }],
    [{ width: 100, height: 4000 }, { width: 11, height: 440 }],
    [{ width: 5000, height: 1 }, { width: 760, height: 1 }],
  ])('%j', (image, canvas) => {
    expect(studioCanvasSize(image)).toEqual(canvas);
  });
});

describe('cropRect', () => {
  it.each([
    [{ x: 10, y: 10 }, { x: 34, y: 110 }, null],
    [{ x: 50, y: 50 }, { x: 25, y: 25 }, { x: 25, y: 25, width: 25, height: 25 }],
    [{ x: 0, y: 0 }, { x: 0, y: 0 }, null],
  ])('%j to %j', (start, end, rect) => {
    expect(cropRect(start, end)).toEqual(rect);
  });
});

describe('blur', () => {
  it('samples from the point less 11, clamped at the edge', () => {
    expect(blurSampleOrigin({ x: 5, y: 40 })).toEqual({ x: 0, y: 29 });
  });

  it('averages red, green and blue and ignores alpha', () => {
    expect(meanColor([0, 10, 255, 0, 3, 11, 0, 255])).toEqual([2, 11, 128]);
    expect(meanColor([])).toEqual([0, 0, 0]);
  });
});

describe('arrowHead', () => {
  it('places both corners 15 px back from the tip, mirrored about the line', () => {
    const [a, b] = arrowHead({ x: 0, y: 0 }, { x: 100, y: 0 });
    expect(a.x).toBeCloseTo(100 - 15 * Math.cos(Math.PI / 6));
    expect(b.x).toBeCloseTo(a.x);
    expect(a.y).toBeCloseTo(-b.y);
    expect(Math.abs(a.y)).toBeCloseTo(7.5);
  });
});

describe('studioFileName', () => {
  it.each([
    ['none', 'x', 'ekran_goruntusu.png'],
    ['view-once', 'x', 'view_once_ekran_goruntusu.png'],
    ['sticker', 'Oyuncu Çıkartması', 'sticker_Oyuncu_Çıkartması.png'],
    ['sticker', 'a   b', 'sticker_a_b.png'],
  ] as const)('%s %j', (mark, name, file) => {
    expect(studioFileName(mark, name)).toBe(file);
  });
});
