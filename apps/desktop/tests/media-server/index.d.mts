// Types of the media server's entry for TypeScript tests and journeys.

export interface RoomGrant {
  room: string;
  identity: string;
  name: string;
}

export interface TrackReport {
  sid: string;
  kind: 'audio' | 'video';
  /** The protocol's track source number: 1 camera, 2 microphone, 3 screen, 4 screen audio. */
  source: number;
  mime_type: string;
  muted: boolean;
  active: boolean;
  packets_in: number;
  bytes_in: number;
  /** Packets of each encoding by its stream id ("" without simulcast). */
  packets_by_encoding: Record<string, number>;
  /** The qualities (0 low, 1 medium, 2 high) its publisher was last told someone needs; empty before it was told. */
  wanted_qualities: number[];
}

export interface ParticipantReport {
  sid: string;
  identity: string;
  name: string;
  connected: boolean;
  speaking: boolean;
  tracks: TrackReport[];
  subscriptions: { track_sid: string; from: string; kind: 'audio' | 'video'; packets_out: number }[];
}

export interface RoomReport {
  name: string;
  participants: ParticipantReport[];
}

export interface MediaServerControl {
  rooms(): RoomReport[];
  kick(identity: string, room?: string): number;
  dropSignal(identity: string, room?: string): number;
  loseVideo(identity: string, count: number, room?: string): number;
  loseSmallEncodings(identity: string, ms: number, room?: string): number;
}

export interface MediaServer {
  /** The address room tokens name (ws://host:port). */
  url: string;
  httpUrl: string;
  port: number;
  secret: string;
  control: MediaServerControl;
  close(): Promise<void>;
}

export function startMediaServer(options?: {
  port?: number;
  host?: string;
  secret?: string;
  echo?: { room: string; delayMs?: number };
  log?: (line: string) => void;
  /** Every audio packet that arrives from a publisher, with its audio level (-dBov) when it carries one. */
  onAudioPacket?: (identity: string, level: number | null) => void;
  /** Every audio packet as it is handed on to one subscriber (publisher and subscriber identities). */
  onAudioForward?: (from: string, to: string, level: number | null, rtpTimestamp: number) => void;
}): Promise<MediaServer>;

export function signRoomToken(grant: RoomGrant, secret: string): string;
export function verifyRoomToken(token: unknown, secret: string): RoomGrant | null;
export function readAudioLevel(payload: Uint8Array | undefined): number | null;
export function linearLevel(dbov: number): number;
export class SpeakingMeter {
  lastLoudAt: number;
  level: number;
  record(dbov: number, now: number): void;
  speaking(now: number): boolean;
}
export interface MediaSection {
  mid: string;
  kind: string;
  direction: string;
  trackId: string | null;
  port: number;
}
export function mediaSections(sdp: string): MediaSection[];
export function isSending(section: MediaSection): boolean;
export function bundleAsOffered(answer: string, offer: string): string;
export function inactiveSectionsKept(offer: string): string;
export function dtxAnswered(answer: string, mids: Set<string>): string;
export function codecsPreferred(answer: string, codecs: Map<string, string>): string;
export function writeWav(path: string, seconds: number, sample: (t: number) => number, rate?: number): void;
