import { describe, expect, it } from 'vitest';
import { drawGlows, GLOWS, transparentOf } from './Backdrop';

describe('transparentOf', () => {
  it.each([
    ['#4f46e5', 'rgba(79, 70, 229, 0)'],
    ['rgba(79, 70, 229, 0.16)', 'rgba(79, 70, 229, 0)'],
    ['rgb(16, 185, 129)', 'rgba(16, 185, 129, 0)'],
    ['not a colour', 'rgba(0, 0, 0, 0)'],
  ])('fades %s to %s, keeping its hue', (colour, expected) => {
    expect(transparentOf(colour)).toBe(expected);
  });
});

describe('drawGlows', () => {
  /** A 2D context that notes what is drawn; its fillStyle keeps what it is given, as a canvas keeps a normalised colour. */
  function recordingCanvas() {
    const calls: string[] = [];
    const stops: Array<[number, string]> = [];
    const context = {
      fillStyle: '' as unknown,
      clearRect: () => calls.push('clear'),
      save: () => undefined,
      restore: () => undefined,
      translate: (x: number, y: number) => calls.push(`translate ${Math.round(x)} ${Math.round(y)}`),
      scale: (x: number, y: number) => calls.push(`scale ${Math.round(x)} ${Math.round(y)}`),
      createRadialGradient: () => ({ addColorStop: (at: number, colour: string) => stops.push([at, colour]) }),
      fillRect: () => calls.push(`fill ${String(context.fillStyle === '' ? '' : 'gradient')}`),
    };
    const canvas = { width: 200, height: 100, getContext: () => context } as unknown as HTMLCanvasElement;
    return { canvas, calls, stops };
  }

  it('draws the emerald glow first and the accent over it, each where its CSS gradient stood', () => {
    const { canvas, calls, stops } = recordingCanvas();
    drawGlows(canvas, (token) => ({ '--t-emerald-soft': 'rgba(16, 185, 129, 0.12)', '--t-accent-glow': 'rgba(79, 70, 229, 0.16)' })[token] ?? '');
    expect(calls).toEqual(['clear', 'translate 184 92', 'scale 100 45', 'fill gradient', 'translate 24 8', 'scale 130 55', 'fill gradient']);
    expect(stops).toEqual([
      [0, 'rgba(16, 185, 129, 0.12)'],
      [GLOWS[0]!.fadeAt, 'rgba(16, 185, 129, 0)'],
      [0, 'rgba(79, 70, 229, 0.16)'],
      [GLOWS[1]!.fadeAt, 'rgba(79, 70, 229, 0)'],
    ]);
  });

  it('leaves out a glow whose colour the palette does not define', () => {
    const { canvas, calls } = recordingCanvas();
    drawGlows(canvas, (token) => (token === '--t-accent-glow' ? '#4f46e5' : ''));
    expect(calls.filter((call) => call.startsWith('fill'))).toHaveLength(1);
  });
});
