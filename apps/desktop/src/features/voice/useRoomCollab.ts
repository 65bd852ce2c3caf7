import { useEffect, useRef } from 'preact/hooks';
import type { RoomCollabEvent } from '../../gateway/gatewayMessages';
import { useCallActions } from '../calls';

/**
 * Hands every "room.collab" message of one room to the handler while mounted; the listener moves
 * with the room id and goes on unmount. The handler may change between renders without a new listener.
 */
export function useRoomCollab(roomId: string, handle: (message: RoomCollabEvent) => void): void {
  const { onRoomCollab } = useCallActions();
  const latest = useRef(handle);
  latest.current = handle;
  useEffect(
    () =>
      onRoomCollab((event) => {
        if (event.room_id === roomId) latest.current(event);
      }),
    [roomId, onRoomCollab],
  );
}
