// Game mode as the others see it. The user's switch tells the service over the live connection, and
// the service forgets what a connection told it when that connection goes: after a drop, a sleep or
// a restart of the service the user showed as merely online, game mode still on. Every connection
// that opens while game mode is on tells it again.

/** The activity the service shows beside a user in game mode. */
export const GAME_MODE_ACTIVITY = 'Oyun Modu';

export interface PresenceConnection {
  onOpen(listener: () => void): () => void;
  sendPresence(status: 'in_game' | 'online', activity?: string): void;
}

/** Tells each connection that opens that the user is in game mode, while it is on; answers how to stop. */
export function restateGamePresence(connection: PresenceConnection, gameMode: () => boolean): () => void {
  return connection.onOpen(() => {
    if (gameMode()) connection.sendPresence('in_game', GAME_MODE_ACTIVITY);
  });
}
