import { GatewayClient, type GatewaySocket } from '../gateway/GatewayClient';

/**
 * A gateway socket a test drives as the service would: it opens, sends frames and drops; what the
 * client sends and how often it closes are kept for the test to read.
 */
export class FakeGatewaySocket implements GatewaySocket {
  readyState = 0;
  onopen: GatewaySocket['onopen'] = null;
  onmessage: GatewaySocket['onmessage'] = null;
  onclose: GatewaySocket['onclose'] = null;
  onerror: GatewaySocket['onerror'] = null;
  sent: unknown[] = [];
  closeCalls = 0;
  constructor(readonly url = '') {}
  send(data: string) {
    this.sent.push(JSON.parse(data));
  }
  close() {
    this.closeCalls += 1;
  }
  // What the service side does:
  open() {
    this.readyState = 1;
    this.onopen?.(new Event('open'));
  }
  /** A raw frame: a test of malformed frames sends what no encoder would, binary data too. */
  receive(data: string | ArrayBuffer) {
    this.onmessage?.({ data } as MessageEvent);
  }
  /** The answer to a ping sent `ageMs` ago. */
  pong(ageMs: number) {
    this.receive(JSON.stringify({ type: 'pong', ts: Date.now() - ageMs }));
  }
  drop() {
    this.readyState = 3;
    this.onclose?.({} as CloseEvent);
  }
}

/** A gateway client whose every connection is a fake socket, kept in order for the test to drive. */
export function clientOverFakeSockets(): { client: GatewayClient; sockets: FakeGatewaySocket[]; last: () => FakeGatewaySocket } {
  const sockets: FakeGatewaySocket[] = [];
  const client = new GatewayClient({
    readAccessToken: () => 'tok',
    apiBase: () => 'http://127.0.0.1:8080',
    openSocket: () => {
      const socket = new FakeGatewaySocket();
      sockets.push(socket);
      return socket;
    },
    random: () => 0.5,
  });
  return { client, sockets, last: () => sockets[sockets.length - 1] };
}
