// @ts-check
import { WebSocketServer } from 'ws';
import { membersOf, usersWhoSee } from './state.mjs';

/** @typedef {import('./state.mjs').State} State */
/** The events the client decodes, in the client's own type: every event sent here must satisfy it. */
/** @typedef {import('../../src/api/records').OnTheWire<import('../../src/gateway/gatewayEvents').GatewayEvent>} GatewayEvent */
/** @typedef {import('ws').WebSocket & { userId: string, sessionId: string, connectedAt: string, detached?: boolean, stalled?: boolean }} ClientSocket */

/**
 * The WebSocket gateway at /ws/v1?token=. It answers pings, applies what clients send (presence, voice
 * state, room activity, call signals) and carries to each user the events that REST actions cause.
 * @param {{ state: State, tokens: import('./tokens.mjs').TokenStore, originAllowed: (origin: string | undefined) => boolean }} deps
 */
export function createGateway({ state, tokens, originAllowed }) {
  const wss = new WebSocketServer({ noServer: true });
  /** @type {Map<string, Set<ClientSocket>>} */
  const byUser = new Map();
  /** Frames that clients sent, oldest first, for tests to read. @type {{ user_id: string, at: number, frame: any }[]} */
  const frames = [];

  /** @param {ClientSocket} socket @param {GatewayEvent} event */
  function sendTo(socket, event) {
    // A stalled socket stays open but nothing reaches the client any more, as on a dead route.
    if (socket.readyState === socket.OPEN && !socket.stalled) socket.send(JSON.stringify(event));
  }

  /**
   * Sends an event to every socket of the given users; an event may be built per user.
   * @param {Iterable<string>} userIds
   * @param {GatewayEvent | ((userId: string) => GatewayEvent)} event
   * @param {ClientSocket} [except] a socket that already knows (the one that sent it)
   */
  function emit(userIds, event, except) {
    let delivered = 0;
    for (const userId of new Set(userIds)) {
      const sockets = byUser.get(userId);
      if (!sockets) continue;
      const payload = typeof event === 'function' ? event(userId) : event;
      for (const socket of sockets) {
        if (socket === except) continue;
        sendTo(socket, payload);
        delivered += 1;
      }
    }
    return delivered;
  }

  /** @param {string} userId @param {import('../../src/api/records').PresenceStatus} status */
  function setPresence(userId, status) {
    const user = state.users.get(userId);
    if (!user || user.presence === status) return;
    user.presence = status;
    emit(usersWhoSee(state, userId), { type: 'presence.update', user_id: userId, status });
  }

  /** Members of the server that holds a voice channel; everyone there hears the channel's changes. @param {string} channelId */
  function serverMembersOfChannel(channelId) {
    const channel = state.channels.get(channelId);
    const server = channel ? state.servers.get(channel.server_id) : undefined;
    return server ? /** @type {string[]} */ (server.member_ids) : [];
  }

  /**
   * Applies a voice-state change and tells the channel's server.
   * @param {string} userId
   * @param {any} frame
   */
  function applyVoiceState(userId, frame) {
    const channelId = String(frame.channel_id ?? '');
    const channel = state.channels.get(channelId);
    if (!channel || channel.kind !== 'voice') return;
    const server = state.servers.get(channel.server_id);
    if (!server?.member_ids.includes(userId)) return;
    const leaving = frame.leave === true;
    // A user sits in one voice channel at a time: joining one leaves the others.
    if (!leaving) {
      for (const [otherId, participants] of state.voice) {
        if (otherId !== channelId && participants.delete(userId)) {
          emit(serverMembersOfChannel(otherId), voiceEvent(userId, otherId, {}, true));
        }
      }
    }
    const participants = state.voice.get(channelId) ?? new Map();
    state.voice.set(channelId, participants);
    if (leaving) participants.delete(userId);
    else {
      participants.set(userId, {
        user_id: userId,
        channel_id: channelId,
        muted: frame.muted === true,
        deafened: frame.deafened === true,
        streaming: frame.streaming === true,
        stream_resolution: typeof frame.stream_resolution === 'string' ? frame.stream_resolution : null,
      });
    }
    emit(server.member_ids, voiceEvent(userId, channelId, frame, leaving));
  }

  /** @param {string} userId @param {string} channelId @param {any} frame @param {boolean} leave @returns {GatewayEvent} */
  function voiceEvent(userId, channelId, frame, leave) {
    return {
      type: 'voice.state',
      user_id: userId,
      channel_id: channelId,
      muted: leave ? false : frame.muted === true,
      deafened: leave ? false : frame.deafened === true,
      streaming: leave ? false : frame.streaming === true,
      stream_resolution: typeof frame.stream_resolution === 'string' ? frame.stream_resolution : null,
      leave,
    };
  }

  /**
   * Who shares a room: a voice channel's server, a conversation's members, else every connected user.
   * @param {string} roomId
   */
  function roomAudience(roomId) {
    if (state.channels.has(roomId)) return serverMembersOfChannel(roomId);
    const conversation = state.conversations.get(roomId);
    if (conversation) return membersOf(state, conversation);
    return [...byUser.keys()];
  }

  /** @param {ClientSocket} socket @param {any} frame */
  function handleFrame(socket, frame) {
    const { userId } = socket;
    switch (frame.type) {
      case 'ping':
        sendTo(socket, { type: 'pong', ts: frame.ts });
        return;
      case 'presence.set':
        setPresence(userId, frame.status === 'in_game' ? 'in_game' : 'online');
        return;
      case 'voice.state':
        applyVoiceState(userId, frame);
        return;
      case 'room.collab': {
        const roomId = String(frame.room_id ?? '');
        emit(
          roomAudience(roomId),
          { type: 'room.collab', room_id: roomId, kind: frame.kind, payload: frame.payload ?? {}, user_id: userId },
          socket,
        );
        return;
      }
      case 'call.signal': {
        const conversation = state.conversations.get(String(frame.conversation_id ?? ''));
        if (!conversation || !membersOf(state, conversation).includes(userId)) return;
        const caller = state.users.get(userId);
        emit(
          membersOf(state, conversation),
          {
            type: 'call.signal',
            action: frame.action,
            conversation_id: conversation.id,
            caller_id: userId,
            caller_name: typeof frame.caller_name === 'string' ? frame.caller_name : caller?.display_name ?? '',
            caller_avatar: frame.caller_avatar ?? caller?.avatar_url ?? null,
            video: frame.video === true,
          },
          socket,
        );
        return;
      }
      default:
        // Unknown frames are ignored, as the real gateway does.
    }
  }

  /** @param {ClientSocket} socket */
  function attach(socket) {
    const sockets = byUser.get(socket.userId) ?? new Set();
    byUser.set(socket.userId, sockets);
    sockets.add(socket);
    const user = state.users.get(socket.userId);
    if (user && user.presence === 'offline') setPresence(socket.userId, 'online');

    socket.on('message', (data) => {
      // What a client sends over a stalled socket never arrives: no pong answers its pings.
      if (socket.stalled) return;
      let frame;
      try {
        frame = JSON.parse(data.toString());
      } catch {
        return;
      }
      if (!frame || typeof frame !== 'object') return;
      frames.push({ user_id: socket.userId, at: Date.now(), frame });
      handleFrame(socket, frame);
    });
    socket.on('close', () => {
      if (socket.detached) return;
      sockets.delete(socket);
      if (sockets.size > 0) return;
      byUser.delete(socket.userId);
      // The last connection gone: the user leaves voice and shows offline to others.
      for (const [channelId, participants] of state.voice) {
        if (participants.delete(socket.userId)) emit(serverMembersOfChannel(channelId), voiceEvent(socket.userId, channelId, {}, true));
      }
      setPresence(socket.userId, 'offline');
    });
  }

  return {
    frames,

    /**
     * @param {import('node:http').IncomingMessage} req
     * @param {import('node:stream').Duplex} socket
     * @param {Buffer} head
     */
    handleUpgrade(req, socket, head) {
      const url = new URL(req.url ?? '/', 'http://fake');
      const refuse = (/** @type {number} */ status, /** @type {string} */ text) => {
        socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
      };
      if (url.pathname !== '/ws/v1') return refuse(404, 'Not Found');
      // Browsers send their origin on a WebSocket handshake; only pages that may use the REST API may connect.
      if (req.headers.origin !== undefined && !originAllowed(req.headers.origin)) return refuse(403, 'Forbidden');
      const auth = tokens.authenticate(url.searchParams.get('token') ?? undefined);
      if (!auth.ok) return refuse(401, 'Unauthorized');
      wss.handleUpgrade(req, socket, head, (ws) => {
        const client = /** @type {ClientSocket} */ (ws);
        client.userId = auth.userId;
        client.sessionId = auth.sessionId;
        client.connectedAt = new Date().toISOString();
        attach(client);
      });
    },

    emit,

    /** @param {string} userId @param {GatewayEvent} event */
    pushToUser(userId, event) {
      return emit([userId], event);
    },

    /** Everyone connected. @param {GatewayEvent} event */
    broadcast(event) {
      return emit([...byUser.keys()], event);
    },

    /**
     * Drops connections as a network failure would (terminate) or with a close frame.
     * @param {{ userId?: string, sessionId?: string, mode?: 'terminate' | 'close', code?: number }} [filter]
     */
    drop(filter = {}) {
      let dropped = 0;
      for (const sockets of byUser.values()) {
        for (const socket of [...sockets]) {
          if (filter.userId !== undefined && socket.userId !== filter.userId) continue;
          if (filter.sessionId !== undefined && socket.sessionId !== filter.sessionId) continue;
          if (filter.mode === 'close') socket.close(filter.code ?? 1012, 'dropped');
          else socket.terminate();
          dropped += 1;
        }
      }
      return dropped;
    },

    /**
     * Half-opens connections: each stays open at both ends but swallows every frame both ways (pings
     * and their pongs included) until it closes. Connections made later are not touched.
     * @param {{ userId?: string }} [filter]
     */
    stall(filter = {}) {
      let stalled = 0;
      for (const sockets of byUser.values()) {
        for (const socket of sockets) {
          if (filter.userId !== undefined && socket.userId !== filter.userId) continue;
          socket.stalled = true;
          stalled += 1;
        }
      }
      return stalled;
    },

    /**
     * Tells one session it has ended, then closes its sockets.
     * @param {string} sessionId
     * @param {string} reason
     */
    endSession(sessionId, reason) {
      for (const sockets of byUser.values()) {
        for (const socket of [...sockets]) {
          if (socket.sessionId !== sessionId) continue;
          sendTo(socket, { type: 'session.terminated', reason });
          socket.close(4001, 'session terminated');
        }
      }
    },

    clients() {
      return [...byUser.values()].flatMap((sockets) =>
        [...sockets].map((s) => ({ user_id: s.userId, session_id: s.sessionId, connected_at: s.connectedAt })),
      );
    },

    /** Cuts every connection without touching the world: used when the world itself is replaced. */
    reset() {
      for (const sockets of byUser.values()) {
        for (const socket of sockets) {
          socket.detached = true;
          socket.terminate();
        }
      }
      byUser.clear();
      frames.length = 0;
    },

    /** Closes every connection and the server. */
    close() {
      this.reset();
      wss.close();
    },
  };
}

/** @typedef {ReturnType<typeof createGateway>} Gateway */
