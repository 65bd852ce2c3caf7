// Call actions for component tests: the real factory on the test's own store, with an engine, tones,
// gateway and timers that do nothing unless a test replaces them (and records what was asked); the
// gateway's events are the ones the test delivers.

import { vi } from 'vitest';
import { createCallActions, type CallDeps, type CallEngine } from '../features/calls/callActions';
import { createGatewaySubscriptions } from '../gateway/dispatch';
import type { ClientStoreApi } from '../store';

export function testCallActions(store: ClientStoreApi, engine: Partial<CallEngine> = {}) {
  const fakeEngine: CallEngine = {
    join: vi.fn(async () => undefined),
    leave: vi.fn(async () => undefined),
    setMuted: vi.fn(async () => undefined),
    setDeafened: vi.fn(),
    setPttActive: vi.fn(),
    toggleCamera: vi.fn(async (on: boolean) => on),
    toggleScreenShare: vi.fn(async (on: boolean) => ({ active: on, resolutionLabel: on ? '1080p60' : null })),
    setParticipantVolume: vi.fn(),
    listAudioDevices: vi.fn(async () => []),
    detectBluetoothHandsFreeWarning: vi.fn(() => null),
    startMicTest: vi.fn(async () => () => undefined),
    ...engine,
  };
  const tones = new Proxy({} as Record<string, ReturnType<typeof vi.fn>>, {
    get: (target, name: string) => (target[name] ??= vi.fn()),
  });
  // What the others in the room do arrives through `events.deliver`.
  const events = createGatewaySubscriptions();
  const gateway = { sendVoiceState: vi.fn(), sendCallSignal: vi.fn(), sendRoomCollab: vi.fn(), subscribe: events.subscribe };
  const deps: CallDeps = {
    store,
    api: {
      getVoiceChannelToken: async (id) => ({ token: `channel:${id}`, url: 'ws://media.test' }) as never,
      getDmCallToken: async (id) => ({ token: `dm:${id}`, url: 'ws://media.test' }) as never,
    },
    engine: fakeEngine,
    tones: tones as unknown as CallDeps['tones'],
    gateway,
    setTimer: () => null,
    clearTimer: () => undefined,
  };
  return { actions: createCallActions(deps), engine: fakeEngine, gateway, tones, events };
}
