// The stylesheet keys its palettes and rules on attributes of the root element; they follow the
// store's preferences whether or not anyone is signed in.

import { useEffect } from 'preact/hooks';
import { useClientStore } from '../store';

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
}
