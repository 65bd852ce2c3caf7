// Types of the fake service's public surface, for the TypeScript tests and harness that start it.

export declare const DEMO_USERNAME: string;
export declare const DEMO_PASSWORD: string;

export interface FakeUserRecord {
  id: string;
  username: string;
  display_name: string;
  email: string;
  email_verified: boolean;
  avatar_url: string | null;
  banner_url: string | null;
  bio: string;
  has_phone: boolean;
  system_role: 'user' | 'moderator' | 'admin';
  account_status: 'active' | 'suspended' | 'banned';
}

export interface LoggedRequest {
  seq: number;
  at: string;
  method: string;
  /** path without the query */
  path: string;
  /** the query with its leading "?", or empty */
  query: string;
  /** header names in lower case */
  headers: Record<string, string | string[] | undefined>;
  /** parsed JSON, text, or {fields, files} for a multipart form */
  body: unknown;
  /** -1 when a fault cut the connection */
  status: number;
}

export interface FaultRule {
  /** exact path or pattern: `/api/v1/conversations/:id/messages`, `/api/v1/*` */
  path: string;
  method?: string;
  delay_ms?: number;
  status?: number;
  body?: unknown;
  /** headers sent with `status`, such as `{ 'Retry-After': '30' }` */
  headers?: Record<string, string>;
  /** cut the connection without an answer */
  network?: boolean;
  /** run the route, then cut the connection instead of answering */
  cut_answer?: boolean;
  times?: number;
}

export interface UserSpec {
  username: string;
  password?: string;
  display_name?: string;
  email?: string;
  email_verified?: boolean;
  system_role?: 'user' | 'moderator' | 'admin';
  account_status?: 'active' | 'suspended' | 'banned';
  ban_reason?: string;
  phone?: string;
  twofa?: 'totp' | 'sms';
  presence?: string;
  wallet_kurus?: number;
}

export interface SeedData {
  users?: UserSpec[];
  friendships?: { from: string; to: string; status?: 'pending' | 'accepted' }[];
  conversations?: { kind?: 'dm' | 'group_dm' | 'saved'; title?: string; members: string[] }[];
  messages?: {
    conversation_id: string;
    sender: string;
    content: string;
    message_type?: string;
    attachment_ids?: string[];
    reply_to_message_id?: string | null;
    created_at?: string;
    /** users by id or name who reacted with each emoji */
    reactions?: Record<string, string[]>;
    /** users by id or name who have read it */
    read_by?: string[];
  }[];
  servers?: { name: string; owner: string; members?: string[]; is_public?: boolean; channels?: { name: string; kind: 'text' | 'voice' }[] }[];
  /** direct conversations full of rich text, code blocks, links and pictures */
  richConversations?: { members: [string, string]; count: number }[];
}

export interface GatewayFrame {
  user_id: string;
  at: number;
  frame: { type?: string; [key: string]: unknown };
}

export interface UpdateManifestRecord {
  latest_version: string;
  download_url: string;
  announcement: string;
  api_url?: string;
}

export interface MythicVaultState {
  stock_remaining: number;
  stock_total: number;
  min_level_required: number;
  is_open: boolean;
  closes_in_seconds: number;
  opens_in_seconds: number;
}

export interface FakeServiceControl {
  reset(options?: { empty?: boolean; seed?: 'demo' | 'large' }): void;
  seed(data: SeedData): { users: string[]; friendships: string[]; conversations: string[]; messages: string[]; servers: string[] };
  users(): (FakeUserRecord & { presence: string; twofa_method: string })[];
  /** a user id or user name */
  issueTokens(user: string): { access_token: string; refresh_token: string; user: FakeUserRecord };
  expireTokens(user?: string): { expired: number };
  rotateTokens(user: string): { access_token: string; refresh_token: string };
  setAccessTtl(ms: number): void;
  push(user: string, event: { type: string; [key: string]: unknown }): { delivered: number };
  drop(filter?: { user?: string; mode?: 'terminate' | 'close'; code?: number }): { dropped: number };
  stall(filter?: { user?: string }): { stalled: number };
  /** the whole path goes silent: open sockets swallow everything, new requests and handshakes hang */
  stallPath(): { stalled: number };
  /** new connections get through again; those held during the stall stay dead */
  restorePath(): void;
  path(): { stalled: boolean; requests: number; handshakes: number };
  clients(): { user_id: string; session_id: string; connected_at: string }[];
  frames(filter?: { since?: number; user?: string }): GatewayFrame[];
  addFault(rule: FaultRule): { id: number };
  removeFault(id: number): void;
  clearFaults(): void;
  faults(): (FaultRule & { id: number; remaining: number })[];
  requests(filter?: { method?: string; path?: string; prefix?: string }): LoggedRequest[];
  clearRequests(): void;
  outbox(filter?: { to?: string; kind?: string }): { to: string; kind: string; code: string; at: string }[];
  totp(user: string): { code: string };
  setManifests(manifests: { service?: UpdateManifestRecord | null; static?: UpdateManifestRecord | null }): void;
  suspendServer(serverId: string, notice: string | null): void;
  /** opens, closes or sells out the market's vault */
  setMarketVault(patch: Partial<MythicVaultState>): unknown;
  /** the in-memory world, for assertions the wire does not show */
  readonly state: unknown;
}

export interface FakeService {
  /** REST base, such as http://127.0.0.1:41234 */
  url: string;
  /** gateway address without the token query */
  wsUrl: string;
  host: string;
  port: number;
  control: FakeServiceControl;
  close(): Promise<void>;
}

export interface FakeServiceOptions {
  /** 0 picks a free port */
  port?: number;
  host?: string;
  accessTtlMs?: number;
  /** start without demo data */
  empty?: boolean;
  /** "large": the demo account with 50 friends, 20 conversations of 200 messages and 5 servers */
  seed?: 'demo' | 'large';
  /** origins allowed besides the app scheme and loopback pages */
  allowedOrigins?: string[];
  trace?: (line: string) => void;
  /** The media server that room tokens name, and the secret it checks their signatures with. */
  media?: { url?: string; secret?: string };
}

export declare function startFakeService(options?: FakeServiceOptions): Promise<FakeService>;
