// Invite and friend links: from the page address at start, and from the host's command line.

import { isApiError, isServiceAnswer, retryAfterOf } from '../api/apiError';
import type { RecordId } from '../api/records';
import { SESSION_KEYS, STORAGE_KEYS } from '../lib/storageKeys';

export type DeepLink = { kind: 'friend'; name: string } | { kind: 'invite'; code: string };

const SCHEME = 'tomiza://';

/** The waits between tries of a link the service gave no answer about: doubling from the first up to the longest. */
export const LINK_RETRY_FIRST_MS = 2_000;
export const LINK_RETRY_MAX_MS = 30_000;
/** The longest wait a busy service's "Retry-After" may ask of a link; a longer one is cut to it. */
export const LINK_RETRY_AFTER_MAX_MS = 5 * 60_000;
/** Said once when a link met no answer: it is kept and acted on once the service answers. */
export const LINK_WAITING_TEXT = 'Sunucuya şu an ulaşılamıyor; davet linki bağlantı gelince işlenecek.';

/**
 * Reads a "tomiza://friend/<name>", "tomiza://add/<name>" or "tomiza://invite/<code>" link. The scheme
 * test is case-sensitive and any number of "/" after it is skipped. Other forms give null; a link with
 * malformed percent escapes throws.
 */
export function parseDeepLink(link: string): DeepLink | null {
  const trimmed = link.trim();
  if (!trimmed.startsWith(SCHEME)) return null;
  const rest = trimmed.slice(SCHEME.length).replace(/^\/+/, '');
  for (const prefix of ['friend/', 'add/']) {
    if (rest.startsWith(prefix)) {
      const raw = rest.slice(prefix.length);
      return { kind: 'friend', name: decodeURIComponent(raw.startsWith('@') ? raw.slice(1) : raw) };
    }
  }
  if (rest.startsWith('invite/')) return { kind: 'invite', code: decodeURIComponent(rest.slice('invite/'.length).split('/')[0]) };
  return null;
}

/**
 * The link the page address carries ("friend" wins over "invite"), written so that it reads back as
 * the same name: the query has already decoded the value, so it is encoded again and a "%" in a name
 * survives the decoding that every link gets.
 */
export function linkFromAddress(search: string): string | null {
  const query = new URLSearchParams(search);
  const friend = query.get('friend');
  if (friend) return `${SCHEME}friend/${encodeURIComponent(friend)}`;
  const invite = query.get('invite');
  if (invite) return `${SCHEME}invite/${encodeURIComponent(invite)}`;
  return null;
}

export interface CaptureDeps {
  location: Pick<Location, 'search' | 'href'>;
  storage: Pick<Storage, 'setItem'> | null;
  /** Takes the handled keys out of the address, so a reload does not handle the link again. */
  replaceAddress(url: string): void;
}

/** At start, signed in or not: keeps the address's link for the next sign-in. */
export function captureAddressLink(deps: CaptureDeps): void {
  const link = linkFromAddress(deps.location.search);
  if (!link) return;
  try {
    deps.storage?.setItem(STORAGE_KEYS.pendingDeepLink, link);
  } catch {
    // Without storage the link cannot wait for a sign-in.
  }
  const url = new URL(deps.location.href);
  url.searchParams.delete('friend');
  url.searchParams.delete('invite');
  deps.replaceAddress(url.toString());
}

export interface DeepLinkDeps {
  launchLink(): Promise<string | null>;
  local: Pick<Storage, 'getItem' | 'removeItem'> | null;
  session: Pick<Storage, 'getItem' | 'setItem'> | null;
  ownUsername(): string | null;
  ownUserId(): RecordId | null;
  sendFriendRequest(name: string): Promise<unknown>;
  joinInvite(code: string): Promise<{ id: RecordId; name: string }>;
  refreshLists(): Promise<void>;
  openServer(serverId: RecordId): Promise<void>;
  showToast(kind: 'success' | 'error' | 'info', text: string): void;
  showFailure(error: unknown, fallback: string): void;
  /** Resolves after `ms`, or early once the signal aborts. */
  wait(ms: number, signal: AbortSignal): Promise<void>;
}

const read = (storage: Pick<Storage, 'getItem'> | null, key: string) => {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
};

/**
 * The launch link, unless this process already handled it (the host answers the same command-line
 * link for the life of the process), else the pending link from the address. The pending link is
 * removed whichever gave the link.
 */
async function nextLink(deps: DeepLinkDeps): Promise<string | null> {
  let launch: string | null = null;
  try {
    launch = await deps.launchLink();
  } catch {
    launch = null;
  }
  if (launch && read(deps.session, SESSION_KEYS.launchLinkHandled) === launch) launch = null;
  else if (launch) {
    try {
      deps.session?.setItem(SESSION_KEYS.launchLinkHandled, launch);
    } catch {
      // Without session storage the link may be handled again at a later sign-in.
    }
  }
  const pending = read(deps.local, STORAGE_KEYS.pendingDeepLink);
  try {
    deps.local?.removeItem(STORAGE_KEYS.pendingDeepLink);
  } catch {
    // Nothing to remove.
  }
  return launch ?? pending;
}

/** A signal that never aborts, for callers whose work never stops early. */
const forever = new AbortController().signal;

/**
 * Runs once when an account signs in. Answers for an account that has since gone are dropped, and
 * a link still waiting for the service is given up once `stopped` aborts.
 */
export async function handleDeepLinks(deps: DeepLinkDeps, stopped: AbortSignal = forever): Promise<void> {
  const account = deps.ownUserId();
  const link = await nextLink(deps);
  if (!link || deps.ownUserId() !== account) return;
  await actOnLink(deps, account, link, stopped);
}

/**
 * A link that a later start of the app handed to this one while an account is signed in: acted on
 * at once, and marked as handled, since the host now answers it as the launch link.
 */
export async function handleHandedLink(deps: DeepLinkDeps, link: string, stopped: AbortSignal = forever): Promise<void> {
  try {
    deps.session?.setItem(SESSION_KEYS.launchLinkHandled, link);
  } catch {
    // Without session storage the link may be handled again at a later sign-in.
  }
  await actOnLink(deps, deps.ownUserId(), link, stopped);
}

type Answered<T> = { value: T } | { error: unknown };

/**
 * Sends the link's request until the service answers it. A failure that says nothing about the link
 * (no network, a time-out, a busy or failing service) is said once and tried again, ever less often
 * and never before a busy service's named wait, for as long as the account stays: a link opened
 * while the machine was offline is acted on once it is back, instead of being reported invalid and
 * lost. Answers null once the account or the work has gone.
 */
async function untilAnswered<T>(deps: DeepLinkDeps, live: () => boolean, stopped: AbortSignal, request: () => Promise<T>): Promise<Answered<T> | null> {
  let told = false;
  for (let delay = LINK_RETRY_FIRST_MS; ; delay = Math.min(delay * 2, LINK_RETRY_MAX_MS)) {
    try {
      const value = await request();
      return live() ? { value } : null;
    } catch (error) {
      if (!live()) return null;
      if (isServiceAnswer(error)) return { error };
      if (!told) deps.showToast('info', LINK_WAITING_TEXT);
      told = true;
      const asked = Math.min(retryAfterOf(error) ?? 0, LINK_RETRY_AFTER_MAX_MS);
      await deps.wait(Math.max(delay, asked), stopped);
      if (!live()) return null;
    }
  }
}

async function actOnLink(deps: DeepLinkDeps, account: RecordId | null, link: string, stopped: AbortSignal): Promise<void> {
  const stillHere = () => !stopped.aborted && deps.ownUserId() === account;
  let parsed: DeepLink | null;
  try {
    parsed = parseDeepLink(link);
  } catch {
    return;
  }
  if (!parsed) return;
  if (parsed.kind === 'friend') {
    const name = parsed.name;
    if (!name || name === deps.ownUsername()) return;
    const sent = await untilAnswered(deps, stillHere, stopped, () => deps.sendFriendRequest(name));
    if (!sent) return;
    if ('error' in sent) {
      const { error } = sent;
      if (isApiError(error) && error.message) deps.showToast('info', error.message);
      else deps.showToast('error', 'Arkadaş isteği gönderilemedi.');
      return;
    }
    await deps.refreshLists();
    deps.showToast('success', `🎉 Davet linki üzerinden @${name} arkadaş olarak eklendi!`);
    return;
  }
  if (!parsed.code) return;
  const code = parsed.code;
  const joined = await untilAnswered(deps, stillHere, stopped, () => deps.joinInvite(code));
  if (!joined) return;
  if ('error' in joined) {
    deps.showFailure(joined.error, 'Davet kodu geçersiz.');
    return;
  }
  const server = joined.value;
  await deps.openServer(server.id);
  deps.showToast('success', `🏰 Davet linki ile ${server.name} sunucusuna katıldın!`);
}
