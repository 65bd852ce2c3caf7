// A gateway dispatch context over a test store: tones, notifications and navigation are recorded,
// timers are real (tests drive them with fake timers).

import { vi } from 'vitest';
import type { ServiceEndpoints } from '../api/endpoints';
import { createGatewaySubscriptions, createKeyedTimers, type DispatchContext } from '../gateway/dispatch';
import type { ClientStoreApi } from '../store';

export interface DispatchRecord {
  tones: string[];
  notifications: { title: string; body: string; onClick?: () => void }[];
  staged: [string, string, string][];
  sessionsEnded: number;
}

export function fakeDispatchContext(store: ClientStoreApi, api: Partial<ServiceEndpoints>, options: { away?: boolean; now?: number } = {}) {
  const record: DispatchRecord = { tones: [], notifications: [], staged: [], sessionsEnded: 0 };
  const timers = createKeyedTimers();
  const subscriptions = createGatewaySubscriptions();
  const tone = (name: string) => () => void record.tones.push(name);
  const away = { value: options.away ?? false };
  // Stands still unless a test moves it.
  const clock = { value: options.now ?? 1_700_000_000_000 };
  const ctx: DispatchContext = {
    state: () => store.getState(),
    batch: store.batch,
    api: api as ServiceEndpoints,
    tones: {
      playMessage: tone('message'),
      startIncomingRingtone: tone('ringtone'),
      stopRingtone: tone('stop'),
      playCallConnectedChime: tone('chime'),
      playCallDeclined: tone('declined'),
    },
    notify: (title, body, onClick) => void record.notifications.push({ title, body, onClick }),
    isAway: () => away.value,
    now: () => clock.value,
    restartTimer: timers.restart,
    cancelTimer: timers.cancel,
    stageUpdate: async (version, url, announcement) => void record.staged.push([version, url, announcement]),
    endTerminatedSession: () => {
      record.sessionsEnded += 1;
      store.getState().resetAll();
    },
    nav: { openConversation: vi.fn(async () => undefined) },
    lists: { reloadPins: vi.fn(async () => undefined), reloadPolls: vi.fn(async () => undefined) },
    subscribe: subscriptions.subscribe,
  };
  return { ctx, record, timers, subscriptions, away, clock };
}
