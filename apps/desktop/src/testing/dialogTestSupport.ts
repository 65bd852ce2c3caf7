// Small helpers shared by dialog tests; a test's fake timers end with it.

import { afterEach, vi } from 'vitest';
import type { FriendEntry } from '../api/records';

export { deferred } from './deferred';

afterEach(() => {
  vi.useRealTimers();
});

export const friendEntry = (peer: string, extra: Partial<FriendEntry> = {}): FriendEntry => ({
  id: `f-${peer}`,
  peer_id: peer,
  peer_username: peer,
  peer_display_name: peer.toUpperCase(),
  peer_avatar_url: null,
  peer_presence: 'online',
  status: 'accepted',
  incoming: false,
  ...extra,
});

export const buttonByText = (host: HTMLElement, text: string) =>
  Array.from(host.querySelectorAll('button')).find((b) => (b.textContent ?? '').trim() === text) as HTMLButtonElement | undefined;
