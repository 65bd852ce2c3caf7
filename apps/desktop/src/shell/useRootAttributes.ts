// The stylesheet keys its palettes and rules on attributes of the root element; they follow the
// store's preferences whether or not anyone is signed in, and tell how the engine draws.

import { useEffect } from 'preact/hooks';
import { useClientStore } from '../store';

/**
 * Whether the engine draws on the CPU (no GPU, or a software renderer), where every backdrop filter
 * is computed again for each frame of what lies beneath it. Asked once the page is idle, by asking
 * for a GPU context that refuses a software renderer; a context made to ask is given back at once.
 */
export function drawnWithoutGpu(): boolean {
  if (typeof WebGLRenderingContext === 'undefined') return false;
  try {
    const gl = document.createElement('canvas').getContext('webgl', { failIfMajorPerformanceCaveat: true });
    if (!gl) return true;
    gl.getExtension('WEBGL_lose_context')?.loseContext();
    return false;
  } catch {
    return true;
  }
}

/** The window width, in rem at the interface zoom, from which the right panel has room beside the conversation. */
export const WIDE_WINDOW_REM = 80;

/** Whether a window of this width has room for the right panel at this zoom. */
export function isWideWindow(width: number, zoomPercent: number): boolean {
  return width >= (WIDE_WINDOW_REM * 16 * zoomPercent) / 100;
}

export function useRootAttributes(root: HTMLElement = document.documentElement): void {
  const theme = useClientStore((state) => state.theme);
  const gameMode = useClientStore((state) => state.gameMode);
  const colorblindMode = useClientStore((state) => state.colorblindMode);
  const zoomPercent = useClientStore((state) => state.uiZoomPercent);

  useEffect(() => {
    root.setAttribute('data-theme', theme);
    root.setAttribute('data-game-mode', gameMode ? 'true' : 'false');
    root.setAttribute('data-colorblind', colorblindMode);
    // Every rem-based size follows the zoom through the root font size.
    root.style.fontSize = `${(16 * zoomPercent) / 100}px`;
  }, [root, theme, gameMode, colorblindMode, zoomPercent]);

  // Media queries measure in the engine's own rem, which the interface zoom does not change: the
  // width that makes room for the right panel is marked here instead, at the zoom.
  useEffect(() => {
    const mark = () => root.setAttribute('data-wide', String(isWideWindow(window.innerWidth, zoomPercent)));
    mark();
    window.addEventListener('resize', mark);
    return () => window.removeEventListener('resize', mark);
  }, [root, zoomPercent]);

  useEffect(() => {
    const mark = () => root.setAttribute('data-rendering', drawnWithoutGpu() ? 'software' : 'gpu');
    if (typeof requestIdleCallback !== 'function') {
      const timer = setTimeout(mark, 0);
      return () => clearTimeout(timer);
    }
    const handle = requestIdleCallback(mark, { timeout: 2000 });
    return () => cancelIdleCallback(handle);
  }, [root]);
}
