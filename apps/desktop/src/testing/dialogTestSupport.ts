// Shared set-up of dialog tests: the page store signed in as "me", service calls spied per test.

import { afterEach, beforeEach, vi } from 'vitest';
import { serviceEndpoints, type ServiceEndpoints } from '../api/endpoints';
import type { FriendEntry } from '../api/records';
import { clientStore } from '../store';
import { me } from './store';

export { deferred } from './deferred';

beforeEach(() => {
  clientStore.getState().resetAll();
  clientStore.getState().setUser(me);
  clientStore.getState().clearToast();
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

type Method = keyof ServiceEndpoints;

/** Replaces one endpoint method for the test; answers its mock. */
export function stub<M extends Method>(method: M, impl: (...args: never[]) => unknown) {
  return vi.spyOn(serviceEndpoints, method).mockImplementation(impl as never);
}

export const toast = () => clientStore.getState().toast;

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
