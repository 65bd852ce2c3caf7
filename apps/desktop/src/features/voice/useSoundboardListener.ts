import { useEffect } from 'preact/hooks';
import { gatewayClient } from '../../gateway';
import { toneSynth } from '../../media/ToneSynth';
import { clientStore } from '../../store';
import { soundboardPadFor } from './soundboard';

/** While in a room, pads pressed by the others in it are heard here. */
export function useSoundboardListener(connected: boolean): void {
  useEffect(() => {
    if (!connected) return undefined;
    return gatewayClient.onEvent((event) => {
      const pad = soundboardPadFor(clientStore.getState().voice, event);
      if (pad) toneSynth.playSoundboardPad(pad);
    });
  }, [connected]);
}
