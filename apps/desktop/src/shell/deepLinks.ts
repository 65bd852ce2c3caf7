// Invite and friend links: from the page address at start, and from the host's command line.

import { isApiError } from '../api/apiError';
import type { RecordId } from '../api/records';
import { SESSION_KEYS, STORAGE_KEYS } from '../lib/storageKeys';

export type DeepLink = { kind: 'friend'; name: string } | { kind: 'invite'; code: string };

const SCHEME = 'tomiza://';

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

/** Runs once when an account signs in. Answers for an account that has since gone are dropped. */
export async function handleDeepLinks(deps: DeepLinkDeps): Promise<void> {
  const account = deps.ownUserId();
  const link = await nextLink(deps);
  if (!link || deps.ownUserId() !== account) return;
  await actOnLink(deps, account, link);
}

/**
 * A link that a later start of the app handed to this one while an account is signed in: acted on
 * at once, and marked as handled, since the host now answers it as the launch link.
 */
export async function handleHandedLink(deps: DeepLinkDeps, link: string): Promise<void> {
  try {
    deps.session?.setItem(SESSION_KEYS.launchLinkHandled, link);
  } catch {
    // Without session storage the link may be handled again at a later sign-in.
  }
  await actOnLink(deps, deps.ownUserId(), link);
}

async function actOnLink(deps: DeepLinkDeps, account: RecordId | null, link: string): Promise<void> {
  const stillHere = () => deps.ownUserId() === account;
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
    try {
      await deps.sendFriendRequest(name);
    } catch (error) {
      if (!stillHere()) return;
      if (isApiError(error) && error.message) deps.showToast('info', error.message);
      else deps.showToast('error', 'Arkadaş isteği gönderilemedi.');
      return;
    }
    if (!stillHere()) return;
    await deps.refreshLists();
    deps.showToast('success', `🎉 Davet linki üzerinden @${name} arkadaş olarak eklendi!`);
    return;
  }
  if (!parsed.code) return;
  let server: { id: RecordId; name: string };
  try {
    server = await deps.joinInvite(parsed.code);
  } catch (error) {
    if (stillHere()) deps.showFailure(error, 'Davet kodu geçersiz.');
    return;
  }
  if (!stillHere()) return;
  await deps.openServer(server.id);
  deps.showToast('success', `🏰 Davet linki ile ${server.name} sunucusuna katıldın!`);
}
