import { useEffect } from 'preact/hooks';
import { gatewayClient } from '../../gateway';
import { toneSynth } from '../../media/ToneSynth';
import { useCallActions } from '../calls';
import { soundboardPadFor } from './soundboard';

/** While in a room, pads pressed by the others in it are heard here. */
export function useSoundboardListener(connected: boolean): void {
  const { store } = useCallActions();
  useEffect(() => {
    if (!connected) return undefined;
    return gatewayClient.onEvent((event) => {
      const pad = soundboardPadFor(store.getState().voice, event);
      if (pad) toneSynth.playSoundboardPad(pad);
    });
  }, [connected, store]);
}
