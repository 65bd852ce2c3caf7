import { useEffect, useRef } from 'preact/hooks';
import { gatewayClient } from '../../gateway';
import type { RoomCollabEvent } from '../../gateway/gatewayMessages';

/**
 * Hands every "room.collab" message of one room to the handler while mounted; the listener moves
 * with the room id and goes on unmount. The handler may change between renders without a new listener.
 */
export function useRoomCollab(roomId: string, handle: (message: RoomCollabEvent) => void): void {
  const latest = useRef(handle);
  latest.current = handle;
  useEffect(
    () =>
      gatewayClient.onEvent((event) => {
        if (event.type === 'room.collab' && event.room_id === roomId) latest.current(event);
      }),
    [roomId],
  );
}
