// @ts-check

/**
 * A network path that went silent, as when a router or NAT loses its state: the connections open at
 * that moment swallow everything for good, and new ones (requests and gateway handshakes) reach the
 * service but never get an answer. Restoring the path lets new connections through again; the ones
 * held meanwhile stay dead, as they do on a real network.
 * @param {import('./gateway.mjs').Gateway} gateway
 */
export function createPathStall(gateway) {
  let stalled = false;
  /** @type {Map<import('node:stream').Duplex, 'request' | 'handshake'>} */
  const held = new Map();
  return {
    get stalled() {
      return stalled;
    },

    /** How many requests and gateway handshakes are held unanswered now. */
    counts() {
      const kinds = [...held.values()];
      return { requests: kinds.filter((k) => k === 'request').length, handshakes: kinds.filter((k) => k === 'handshake').length };
    },

    /** Stalls the path; answers how many gateway sockets went silent. */
    stall() {
      stalled = true;
      return gateway.stall();
    },

    restore() {
      stalled = false;
    },

    /**
     * Keeps a connection that arrived during the stall open and unanswered.
     * @param {import('node:stream').Duplex} socket
     * @param {'request' | 'handshake'} kind
     */
    hold(socket, kind) {
      held.set(socket, kind);
      socket.once('close', () => held.delete(socket));
      // A client giving up resets the connection; that is no failure of the service.
      socket.on('error', () => undefined);
    },

    /** Lets go of everything held (the service is closing or restarting). */
    release() {
      stalled = false;
      for (const socket of held.keys()) socket.destroy();
      held.clear();
    },
  };
}

/** @typedef {ReturnType<typeof createPathStall>} PathStall */
