// The settings actions over stand-ins, for tests: a fake service, a store of its own with storage in
// memory, a host that answers as a plain browser does unless a test says otherwise, a media room and
// session operations that record what they were asked. Never part of the page bundle.

import { vi } from 'vitest';
import { readSavedAccounts, removeSavedAccount } from '../api/savedAccounts';
import { fakeEndpoints, makeStore, me } from './index';
import type { ProbeResult } from '../features/settings/audio/serviceAddress';
import { createSettingsActions, type SettingsDeps } from '../features/settings/settingsActions';

export interface SettingsFakes {
  /** Host commands that answer otherwise than a plain browser. */
  host?: Partial<SettingsDeps['host']>;
  /** What the page's storage holds at the start. */
  stored?: Record<string, string>;
  probe?: (base: string) => Promise<ProbeResult>;
}

export function fakeSettings(given: Parameters<typeof fakeEndpoints>[0] = {}, fakes: SettingsFakes = {}) {
  const api = fakeEndpoints(given);
  const made = makeStore(fakes.stored);
  made.store.getState().setUser(me);
  const host = {
    isHostPresent: vi.fn(() => false),
    configurePtt: vi.fn(async () => null),
    setMinimizeToTray: vi.fn(async (enabled: boolean) => enabled),
    getTrayAvailable: vi.fn(async () => null),
    getAutostartEnabled: vi.fn(async () => false),
    setAutostartEnabled: vi.fn(async (enabled: boolean) => enabled),
    getPendingUpdate: vi.fn(async () => null),
    applyUpdateAndRestart: vi.fn(async () => false),
    ...fakes.host,
  } satisfies SettingsDeps['host'];
  const media = {
    listAudioDevices: vi.fn(async () => []),
    setAudioDevices: vi.fn(),
    startMicTest: vi.fn(async () => () => undefined),
    setPttMode: vi.fn(),
  } satisfies SettingsDeps['media'];
  const tones = { playVoiceJoin: vi.fn() } satisfies SettingsDeps['tones'];
  const session = {
    signOutOfPage: vi.fn(async () => undefined),
    switchToSavedAccount: vi.fn(async () => true),
    endDeletedAccountSession: vi.fn(async () => undefined),
  } satisfies SettingsDeps['session'];
  const savedAddresses: string[] = [];
  const download = vi.fn();
  const deps: SettingsDeps = {
    api,
    store: made.store,
    host,
    media,
    tones,
    savedAccounts: { read: () => readSavedAccounts(made.storage), remove: (userId) => removeSavedAccount(made.storage, userId) },
    session,
    storage: () => made.storage,
    download,
    serviceAddress: {
      current: () => savedAddresses[savedAddresses.length - 1] ?? 'http://127.0.0.1:8080',
      save: (base) => void savedAddresses.push(base),
      probe: fakes.probe ?? (async () => ({ ok: false })),
    },
    fetchMediaBlobUrl: async (address) => address,
  };
  return { actions: createSettingsActions(deps), api, ...made, host, media, tones, session, savedAddresses, download };
}
