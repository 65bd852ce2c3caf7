import { randomBytes } from 'node:crypto';
import { createServer } from 'node:http';
import { WebSocketServer } from 'ws';
import { createRooms } from './rooms.mjs';
import { verifyRoomToken } from './roomToken.mjs';

export { signRoomToken, verifyRoomToken } from './roomToken.mjs';
export { SpeakingMeter, linearLevel, readAudioLevel } from './audioLevel.mjs';
export { writeWav } from './wav.mjs';
export { bundleAsOffered, codecsPreferred, dtxAnswered, inactiveSectionsKept, isSending, mediaSections } from './peer.mjs';

/** Browsers probe these from the app's own origin, so every answer carries CORS headers. */
const CORS = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*', 'Access-Control-Allow-Methods': 'GET, POST, OPTIONS' };

/**
 * Starts a media server for tests and development on loopback. It speaks the client library's
 * two-connection signalling at `/rtc` and refuses the single-connection path `/rtc/v1` (its probe answers
 * 404, after which the client falls back), forwards every published track to the room's other
 * participants, and offers a control API under `/__control/`.
 * @param {object} [options]
 * @param {number} [options.port] 0 (default) lets the system choose
 * @param {string} [options.host] default 127.0.0.1
 * @param {string} [options.secret] the room tokens' signing secret; a random one by default
 * @param {{ room: string, delayMs?: number }} [options.echo] a room with a participant that plays every voice back
 * @param {(line: string) => void} [options.log]
 * @param {(identity: string, level: number | null) => void} [options.onAudioPacket] every audio packet that
 *   arrives from a publisher, with its audio level (-dBov) when it carries one; for timing benchmarks
 * @param {(from: string, to: string, level: number | null, rtpTimestamp: number) => void} [options.onAudioForward]
 *   every audio packet as it is handed on to one subscriber, for the listener's stages in timing benchmarks
 */
export async function startMediaServer(options = {}) {
  const host = options.host ?? '127.0.0.1';
  const secret = options.secret ?? randomBytes(24).toString('base64url');
  const rooms = createRooms({
    log: options.log,
    echo: options.echo ? { room: options.echo.room, delayMs: options.echo.delayMs ?? 600 } : undefined,
    onAudioPacket: options.onAudioPacket,
    onAudioForward: options.onAudioForward,
  });
  const wss = new WebSocketServer({ noServer: true });

  const control = {
    /** Rooms, participants, tracks and their RTP counters. */
    rooms() {
      return [...rooms.rooms.values()].map((room) => ({
        name: room.name,
        participants: [...room.participants.values()].map((p) => ({
          sid: p.sid,
          identity: p.identity,
          name: p.name,
          connected: p.ws !== null || p.virtual,
          speaking: p.speaking,
          tracks: [...p.tracks.values()].map((t) => ({
            sid: t.sid,
            kind: t.kind,
            source: t.info.source,
            mime_type: t.info.mimeType,
            muted: t.info.muted,
            active: t.active,
            packets_in: t.counters.packetsIn,
            bytes_in: t.counters.bytesIn,
            packets_by_encoding: Object.fromEntries(t.counters.byEncoding),
            wanted_qualities: (t.toldLayers ?? []).filter((q) => q.enabled).map((q) => q.quality),
          })),
          subscriptions: [...p.subscriptions.values()].map((s) => ({ track_sid: s.track.sid, from: s.track.owner.identity, kind: s.track.kind, packets_out: s.packetsOut })),
        })),
      }));
    },
    /** Removes a participant from its room (or from every room). @param {string} identity @param {string} [room] */
    kick(identity, room) {
      const found = rooms.find(identity, room);
      for (const p of found) rooms.remove(p, 4 /* PARTICIPANT_REMOVED */);
      return found.length;
    },
    /** Drops a participant's signal socket without a word; the client resumes. @param {string} identity @param {string} [room] */
    dropSignal(identity, room) {
      const found = rooms.find(identity, room);
      for (const p of found) rooms.dropSignal(p);
      return found.length;
    },
    /**
     * Loses the next video packets on their way to a participant, as a bad network would, key frames
     * included: the participant's picture recovers only by asking for a new key frame.
     * @param {string} identity @param {number} count @param {string} [room]
     */
    loseVideo(identity, count, room) {
      const found = rooms.find(identity, room);
      for (const p of found) rooms.loseVideo(p, count);
      return found.length;
    },
    /**
     * Loses the packets of a publisher's next simulcast camera's smaller encodings for their first
     * milliseconds, their first key frames among them, while its largest goes through: a subscriber
     * switched to a smaller one gets its picture only by a key frame asked for.
     * @param {string} identity @param {number} ms @param {string} [room]
     */
    loseSmallEncodings(identity, ms, room) {
      const found = rooms.find(identity, room);
      for (const p of found) rooms.loseSmallEncodings(p, ms);
      return found.length;
    },
  };

  /** @param {import('node:http').ServerResponse} res @param {number} status @param {unknown} body */
  function reply(res, status, body) {
    const text = typeof body === 'string' ? body : JSON.stringify(body);
    res.writeHead(status, { ...CORS, 'Content-Type': typeof body === 'string' ? 'text/plain; charset=utf-8' : 'application/json' });
    res.end(text);
  }

  /** @param {import('node:http').IncomingMessage} req */
  async function readJson(req) {
    const chunks = [];
    for await (const chunk of req) chunks.push(chunk);
    try {
      return JSON.parse(Buffer.concat(chunks).toString('utf8') || '{}');
    } catch {
      return {};
    }
  }

  const server = createServer((req, res) => {
    const url = new URL(req.url ?? '/', 'http://localhost');
    if (req.method === 'OPTIONS') return reply(res, 204, '');
    if (url.pathname === '/rtc/v1/validate') return reply(res, 404, 'single peer connection is not offered here');
    if (url.pathname === '/rtc/validate') {
      return verifyRoomToken(url.searchParams.get('access_token'), secret) ? reply(res, 200, 'success') : reply(res, 401, 'invalid token');
    }
    if (url.pathname === '/__control/rooms' && req.method === 'GET') return reply(res, 200, control.rooms());
    if ((url.pathname === '/__control/kick' || url.pathname === '/__control/drop') && req.method === 'POST') {
      void readJson(req).then((body) => {
        const act = url.pathname.endsWith('kick') ? control.kick : control.dropSignal;
        reply(res, 200, { affected: act(String(body.identity ?? ''), body.room ? String(body.room) : undefined) });
      });
      return;
    }
    return reply(res, 404, 'not found');
  });

  server.on('upgrade', (req, socket, head) => {
    const url = new URL(req.url ?? '/', 'http://localhost');
    const grant = url.pathname === '/rtc' ? verifyRoomToken(url.searchParams.get('access_token'), secret) : null;
    if (!grant) {
      socket.end(`HTTP/1.1 ${url.pathname === '/rtc' ? '401 Unauthorized' : '404 Not Found'}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => rooms.attach(ws, grant, url.searchParams));
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, host, () => resolve(undefined));
  });
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;

  return {
    url: `ws://${host}:${port}`,
    httpUrl: `http://${host}:${port}`,
    port,
    secret,
    control,
    async close() {
      rooms.close();
      for (const client of wss.clients) client.terminate();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(() => resolve(undefined)));
    },
  };
}
