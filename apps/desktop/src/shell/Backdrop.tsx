// The aurora behind the splash, sign-in and lock screens: the theme's two soft glows, the accent at
// the top left and the emerald at the bottom right. They are drawn once into a small canvas that
// the page stretches over the window, not as CSS gradients: without a GPU the engine drew those
// window-sized gradients pixel by pixel, and the first frame of the sign-in screen waited about
// 50 ms on them; a stretched canvas costs it next to nothing, and soft glows lose nothing by it.

import { useLayoutEffect, useRef } from 'preact/hooks';

/** Each glow as the CSS radial gradient it stands for: an ellipse with radii and centre relative to the window. */
export interface Glow {
  token: string;
  radiusX: number;
  radiusY: number;
  centreX: number;
  centreY: number;
  /** Where along the radius the colour has faded out. */
  fadeAt: number;
}

// Bottom first: the accent glow lies over the emerald one.
export const GLOWS: readonly Glow[] = [
  { token: '--t-emerald-soft', radiusX: 0.5, radiusY: 0.45, centreX: 0.92, centreY: 0.92, fadeAt: 0.62 },
  { token: '--t-accent-glow', radiusX: 0.65, radiusY: 0.55, centreX: 0.12, centreY: 0.08, fadeAt: 0.64 },
];

const WIDTH = 192;
const HEIGHT = 120;

/** The colour with its alpha at 0, as the canvas writes it: a fade to it keeps the hue, as CSS's fade to transparent does. */
export function transparentOf(canvasColour: string): string {
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(canvasColour);
  if (hex) return `rgba(${hex.slice(1).map((pair) => parseInt(pair, 16)).join(', ')}, 0)`;
  const rgba = /^rgba?\(([^,]+),([^,]+),([^,)]+)/.exec(canvasColour);
  return rgba ? `rgba(${rgba[1]!.trim()}, ${rgba[2]!.trim()}, ${rgba[3]!.trim()}, 0)` : 'rgba(0, 0, 0, 0)';
}

export function drawGlows(canvas: HTMLCanvasElement, colourOf: (token: string) => string): void {
  const context = canvas.getContext('2d');
  if (!context) return;
  const { width, height } = canvas;
  context.clearRect(0, 0, width, height);
  for (const glow of GLOWS) {
    const colour = colourOf(glow.token);
    if (!colour) continue;
    // The canvas normalises any CSS colour it is given; read back, it gives the form to fade.
    context.fillStyle = colour;
    const solid = context.fillStyle;
    const radiusX = glow.radiusX * width;
    const radiusY = glow.radiusY * height;
    context.save();
    context.translate(glow.centreX * width, glow.centreY * height);
    context.scale(radiusX, radiusY);
    const gradient = context.createRadialGradient(0, 0, 0, 0, 0, 1);
    gradient.addColorStop(0, solid);
    gradient.addColorStop(glow.fadeAt, transparentOf(solid));
    context.fillStyle = gradient;
    context.fillRect(-(glow.centreX * width) / radiusX, -(glow.centreY * height) / radiusY, width / radiusX, height / radiusY);
    context.restore();
  }
}

/** Redraws whenever the root's palette changes (theme or colour-blind mode). */
export function Backdrop() {
  const canvas = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    const root = document.documentElement;
    const draw = () => {
      const style = getComputedStyle(root);
      if (canvas.current) drawGlows(canvas.current, (token) => style.getPropertyValue(token).trim());
    };
    draw();
    const observer = new MutationObserver(draw);
    observer.observe(root, { attributes: true, attributeFilter: ['data-theme', 'data-colorblind'] });
    return () => observer.disconnect();
  }, []);
  return <canvas ref={canvas} class="t-backdrop" width={WIDTH} height={HEIGHT} aria-hidden="true" />;
}
