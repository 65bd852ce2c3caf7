import { decodeGatewayEvent } from './gatewayEvents';
import type {
  CallSignalFields,
  GatewayEvent,
  GatewayOutgoing,
  PresenceSetStatus,
  RoomCollabKind,
  RoomCollabPayloads,
  VoiceStateFields,
} from './gatewayMessages';

export const PING_INTERVAL_MS = 10_000;
/** The mean wait before a reconnection; each wait is spread around it (see `reconnectDelay`). */
export const RECONNECT_DELAY_MS = 3_000;
/** How far each reconnection wait may fall from the mean, either way. */
export const RECONNECT_SPREAD_MS = 1_000;
/**
 * A handshake that has not opened by then is abandoned and tried again: on a path that went silent
 * (a router that lost its state) it would otherwise hang for minutes, and no socket would follow it.
 */
export const HANDSHAKE_TIMEOUT_MS = 10_000;
/**
 * Pings in a row that may go unanswered: at the next beat the socket counts as dead (open on our
 * side, gone on the service's) and is replaced, so a dead socket is found 20 to 30 s after it died.
 */
export const UNANSWERED_PINGS_LIMIT = 2;
/** The longest wait a busy service's "Retry-After" may ask before the next handshake; a longer one is cut to it. */
export const SERVICE_WAIT_MAX_MS = 5 * 60_000;
const GATEWAY_PATH = '/ws/v1';
const SOCKET_OPEN = 1;

/** The part of a browser WebSocket the client uses; tests hand in a fake with the same shape. */
export interface GatewaySocket {
  readonly readyState: number;
  onopen: ((ev: Event) => unknown) | null;
  onmessage: ((ev: MessageEvent) => unknown) | null;
  onclose: ((ev: CloseEvent) => unknown) | null;
  onerror: ((ev: Event) => unknown) | null;
  send(data: string): void;
  close(): void;
}

export interface GatewayEnvironment {
  /** The stored access token, read afresh at every connect so a renewed token is picked up. */
  readAccessToken(): string | null;
  /** The REST base address, such as "http://127.0.0.1:8080". */
  apiBase(): string;
  openSocket(url: string): GatewaySocket;
  /**
   * Asks the service whether the stored session still holds, renewing it (once, shared with any
   * other caller) when the service refused its access token. A browser socket does not tell a
   * refused handshake from an unreachable service, so this runs after every connection that closed
   * before it opened. Answers how long the service asked to wait (its "Retry-After", in ms) when it
   * answered that it is busy; anything else otherwise.
   */
  confirmSession?(): Promise<unknown>;
  /** A number in [0, 1) that spreads the reconnection waits; `Math.random` unless a test fixes it. */
  random?(): number;
}

/**
 * The wait before one reconnection: within RECONNECT_SPREAD_MS of the mean, evenly, so clients that
 * lost a restarting service together do not all come back on the same beat.
 */
export function reconnectDelay(random: number): number {
  return Math.round(RECONNECT_DELAY_MS + (2 * random - 1) * RECONNECT_SPREAD_MS);
}

export type GatewayListener = (event: GatewayEvent) => void;
/**
 * Each measured round trip; null once a ping has gone a whole interval with nothing at all coming
 * back, so a socket that stalled does not go on showing the figure it had while it answered.
 */
export type PingListener = (roundTripMs: number | null) => void;

export function gatewayUrl(apiBase: string, accessToken: string): string {
  let origin = apiBase;
  if (origin.startsWith('https://')) origin = `wss://${origin.slice('https://'.length)}`;
  else if (origin.startsWith('http://')) origin = `ws://${origin.slice('http://'.length)}`;
  return `${origin}${GATEWAY_PATH}?token=${encodeURIComponent(accessToken)}`;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Each listener runs in its own guard: one screen's faulty handler must not starve the others of
// the same message, nor stop the client itself.
function deliver<T>(listeners: Set<(value: T) => void>, value: T): void {
  for (const listener of [...listeners]) {
    if (!listeners.has(listener)) continue;
    try {
      listener(value);
    } catch {
      // Listener failures are the listener's own; delivery goes on.
    }
  }
}

export class GatewayClient {
  private socket: GatewaySocket | null = null;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private handshakeTimer: ReturnType<typeof setTimeout> | null = null;
  private pingTimer: ReturnType<typeof setInterval> | null = null;
  private readonly listeners = new Set<GatewayListener>();
  private readonly pingListeners = new Set<PingListener>();
  private readonly openListeners = new Set<() => void>();
  private readonly connectionListeners = new Set<(open: boolean) => void>();
  private readonly serviceWaitListeners = new Set<(waitMs: number | null) => void>();
  /** The wait before the next handshake that a busy service asked for, while one is pending. */
  private serviceWait: number | null = null;
  /** Whether the current socket has opened and not been lost since. */
  private live = false;
  private shouldReconnect = false;
  /** Pings sent on the current socket since anything last came back on it. */
  private unansweredPings = 0;
  /** Set while connecting right after a renewal: a second refusal then waits the usual delay. */
  private retryingRenewed = false;
  /** Counts connects and disconnects, so a late answer about an earlier socket changes nothing. */
  private generation = 0;

  constructor(private readonly env: GatewayEnvironment) {}

  connect(): void {
    const token = this.env.readAccessToken();
    if (!token) return;
    this.shouldReconnect = true;
    this.cleanUp();
    this.generation += 1;
    this.setLive(false);

    let socket: GatewaySocket;
    try {
      socket = this.env.openSocket(gatewayUrl(this.env.apiBase(), token));
    } catch {
      // A malformed address or a refused construction behaves like a dropped connection.
      this.scheduleReconnect();
      return;
    }
    this.socket = socket;
    let opened = false;
    this.handshakeTimer = setTimeout(() => {
      this.handshakeTimer = null;
      if (this.socket !== socket) return;
      // Not a refusal (that closes): nothing came back at all, so the session is not in question.
      this.cleanUp();
      this.scheduleReconnect();
    }, HANDSHAKE_TIMEOUT_MS);
    socket.onopen = () => {
      opened = true;
      this.stopHandshakeTimer();
      this.retryingRenewed = false;
      this.startHeartbeat();
      this.setLive(true);
      deliver(this.openListeners, undefined);
    };
    socket.onmessage = (ev) => this.handleMessage(ev.data);
    socket.onclose = () => {
      if (this.socket !== socket) return;
      this.stopHandshakeTimer();
      this.stopHeartbeat();
      this.socket = null;
      this.setLive(false);
      if (opened) this.scheduleReconnect();
      else this.reconnectAfterRefusal(token);
    };
  }

  disconnect(): void {
    this.shouldReconnect = false;
    this.generation += 1;
    this.cleanUp();
    this.setLive(false);
    this.setServiceWait(null);
  }

  /**
   * Tries at once instead of waiting out the reconnection wait or a hanging handshake; nothing
   * while the connection is open or after a disconnect.
   */
  reconnectNow(): void {
    if (this.shouldReconnect && !this.live) this.connect();
  }

  /**
   * The listener hears the wait before the next handshake each time it is a busy service's, and null
   * once no such wait is pending (the connection opened, or the client stopped).
   */
  onServiceWait(listener: (waitMs: number | null) => void): () => void {
    this.serviceWaitListeners.add(listener);
    return () => {
      this.serviceWaitListeners.delete(listener);
    };
  }

  /** The listener hears each time the connection becomes live (true) or is lost (false). */
  onConnectionChange(listener: (open: boolean) => void): () => void {
    this.connectionListeners.add(listener);
    return () => {
      this.connectionListeners.delete(listener);
    };
  }

  onEvent(listener: GatewayListener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /**
   * The listener hears every opened connection, the first and each reconnection; what the service
   * sent while the connection was down is not replayed, so listeners catch up on their own.
   */
  onOpen(listener: () => void): () => void {
    this.openListeners.add(listener);
    return () => {
      this.openListeners.delete(listener);
    };
  }

  onPing(listener: PingListener): () => void {
    this.pingListeners.add(listener);
    return () => {
      this.pingListeners.delete(listener);
    };
  }

  /** Sends while open; anything sent otherwise is dropped on purpose, callers never resend. */
  send(message: GatewayOutgoing): void {
    const socket = this.socket;
    if (!socket || socket.readyState !== SOCKET_OPEN) return;
    try {
      socket.send(JSON.stringify(message));
    } catch {
      // A socket that closes under us reports it through its close event.
    }
  }

  sendPresence(status: PresenceSetStatus, activity?: string): void {
    this.send(activity === undefined ? { type: 'presence.set', status } : { type: 'presence.set', status, activity });
  }

  sendVoiceState(fields: VoiceStateFields): void {
    this.send({ type: 'voice.state', ...fields });
  }

  sendRoomCollab<K extends RoomCollabKind>(roomId: string, kind: K, payload: RoomCollabPayloads[K]): void {
    this.send({ type: 'room.collab', room_id: roomId, kind, payload } as GatewayOutgoing);
  }

  sendCallSignal(fields: CallSignalFields): void {
    this.send({ type: 'call.signal', ...fields });
  }

  private handleMessage(data: unknown): void {
    if (typeof data !== 'string') return;
    let parsed: unknown;
    try {
      parsed = JSON.parse(data);
    } catch {
      return;
    }
    if (!isRecord(parsed)) return;
    // Anything the service sends shows the socket is alive, not only the answer to a ping.
    this.unansweredPings = 0;
    if (parsed.type === 'pong' && typeof parsed.ts === 'number' && Number.isFinite(parsed.ts)) {
      deliver(this.pingListeners, Math.max(1, Date.now() - parsed.ts));
    }
    // Listeners get only what decodes: one malformed event must not reach the store, where it
    // would throw on every later render of the conversation.
    const event = decodeGatewayEvent(parsed);
    if (event) deliver(this.listeners, event);
  }

  private startHeartbeat(): void {
    this.stopHeartbeat();
    this.unansweredPings = 0;
    this.sendPing();
    this.pingTimer = setInterval(() => this.beat(), PING_INTERVAL_MS);
  }

  private beat(): void {
    if (this.unansweredPings > 0) deliver(this.pingListeners, null);
    if (this.unansweredPings < UNANSWERED_PINGS_LIMIT) {
      this.sendPing();
      return;
    }
    // A half-open socket: it takes what we send and nothing ever comes back. It will not close by
    // itself, so it is replaced now, and the new connection catches up like any other.
    this.connect();
  }

  private sendPing(): void {
    this.unansweredPings += 1;
    this.send({ type: 'ping', ts: Date.now() });
  }

  /**
   * A connection that closed before it opened: perhaps the service refused the access token. The
   * session is confirmed first; a renewed token connects again at once, anything else after the
   * usual delay. A session that ended leaves no token, and connecting without one does nothing.
   */
  private reconnectAfterRefusal(refusedToken: string): void {
    const confirm = this.env.confirmSession;
    if (!confirm || !this.shouldReconnect) {
      this.scheduleReconnect();
      return;
    }
    const generation = this.generation;
    void confirm()
      .catch(() => undefined)
      .then((answer) => {
        if (generation !== this.generation || !this.shouldReconnect) return;
        const stored = this.env.readAccessToken();
        if (stored !== null && stored !== refusedToken && !this.retryingRenewed) {
          this.retryingRenewed = true;
          this.connect();
        } else {
          this.scheduleReconnect(typeof answer === 'number' && Number.isFinite(answer) ? answer : 0);
        }
      });
  }

  private stopHeartbeat(): void {
    if (this.pingTimer !== null) {
      clearInterval(this.pingTimer);
      this.pingTimer = null;
    }
  }

  private setServiceWait(waitMs: number | null): void {
    if (this.serviceWait === waitMs) return;
    this.serviceWait = waitMs;
    deliver(this.serviceWaitListeners, waitMs);
  }

  private setLive(live: boolean): void {
    if (live) this.setServiceWait(null);
    if (this.live === live) return;
    this.live = live;
    deliver(this.connectionListeners, live);
  }

  private stopHandshakeTimer(): void {
    if (this.handshakeTimer !== null) {
      clearTimeout(this.handshakeTimer);
      this.handshakeTimer = null;
    }
  }

  /**
   * Connects again after the usual spread wait, or after `askedMs` when a busy service asked for
   * longer: coming back sooner would only be refused again, by a service already short of room.
   */
  private scheduleReconnect(askedMs = 0): void {
    if (!this.shouldReconnect || this.reconnectTimer !== null) return;
    const random = this.env.random?.() ?? Math.random();
    const usual = reconnectDelay(random);
    const asked = Math.min(askedMs, SERVICE_WAIT_MAX_MS);
    const delay = Math.max(usual, asked);
    this.setServiceWait(asked > usual ? delay : null);
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      this.connect();
    }, delay);
  }

  // A replaced or abandoned socket loses every handler before it is closed, so its late close can
  // schedule no reconnect and its late frames reach no listener.
  private cleanUp(): void {
    this.stopHandshakeTimer();
    this.stopHeartbeat();
    if (this.reconnectTimer !== null) {
      clearTimeout(this.reconnectTimer);
      this.reconnectTimer = null;
    }
    const socket = this.socket;
    this.socket = null;
    if (!socket) return;
    socket.onopen = null;
    socket.onmessage = null;
    socket.onclose = null;
    socket.onerror = null;
    try {
      socket.close();
    } catch {
      // Closing a socket that never opened may throw in some engines; it is forgotten either way.
    }
  }
}
