import { useEffect } from 'preact/hooks';
import { useCallActions } from '../calls';
import { soundboardPadFor } from './soundboard';

/** While in a room, pads pressed by the others in it are heard here. */
export function useSoundboardListener(connected: boolean): void {
  const actions = useCallActions();
  useEffect(() => {
    if (!connected) return undefined;
    return actions.onRoomCollab((event) => {
      const pad = soundboardPadFor(actions.store.getState().voice, event);
      if (pad) actions.playSoundboardPad(pad);
    });
  }, [connected, actions]);
}
