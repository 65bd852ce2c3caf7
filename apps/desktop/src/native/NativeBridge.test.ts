import { afterEach, describe, expect, it, vi } from 'vitest';
import * as bridge from './NativeBridge';
import type { TomizaIpc } from './NativeBridge';
// The command contract that the host's command table is checked against too.
import contract from '../../native/config/native_contract.json';

// A host stand-in: records every call and lets the test decide when and how `listen` answers.
function installHost(answer: (command: string, args: Record<string, unknown>) => unknown = () => 'host-answer') {
  const invoked: [string, Record<string, unknown>][] = [];
  const unlistened: [string, number][] = [];
  const handlers = new Map<number, { event: string; handler: (p: unknown) => void }>();
  const pendingListens: (() => void)[] = [];
  let nextId = 1;
  let holdListens = false;
  const ipc: TomizaIpc = {
    invoke: vi.fn(async (command: string, args: Record<string, unknown>) => {
      invoked.push([command, args]);
      return answer(command, args);
    }),
    listen: vi.fn((event: string, handler: (p: unknown) => void) => {
      const id = nextId++;
      handlers.set(id, { event, handler });
      if (!holdListens) return Promise.resolve(id);
      return new Promise<number>((resolve) => pendingListens.push(() => resolve(id)));
    }),
    unlisten: vi.fn((event: string, id: number) => {
      unlistened.push([event, id]);
    }),
  };
  window.__TOMIZA_IPC__ = ipc;
  const emit = (event: string, payload: unknown) => {
    for (const h of handlers.values()) if (h.event === event) h.handler(payload);
  };
  return {
    ipc,
    invoked,
    unlistened,
    emit,
    holdListens: () => (holdListens = true),
    answerListens: () => pendingListens.splice(0).forEach((go) => go()),
  };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

type Row = [
  command: string,
  call: () => Promise<unknown>,
  sentArgs: Record<string, unknown>,
  browserAnswer: unknown,
];

const commands: Row[] = [
  ['set_game_mode', () => bridge.setGameMode(true), { enabled: true }, true],
  ['set_minimize_to_tray', () => bridge.setMinimizeToTray(false), { enabled: false }, false],
  ['get_app_metadata', () => bridge.getAppMetadata(), {}, null],
  ['get_pending_update', () => bridge.getPendingUpdate(), {}, null],
  [
    'stage_background_update',
    () => bridge.stageBackgroundUpdate('0.4.0', 'https://dl.example/Tomiza-0.4.0-setup.exe', 'Yeni sürüm'),
    { version: '0.4.0', downloadUrl: 'https://dl.example/Tomiza-0.4.0-setup.exe', announcement: 'Yeni sürüm' },
    undefined,
  ],
  ['apply_update_and_restart', () => bridge.applyUpdateAndRestart(), {}, false],
  ['get_tray_available', () => bridge.getTrayAvailable(), {}, null],
  ['get_autostart_enabled', () => bridge.getAutostartEnabled(), {}, false],
  ['set_autostart_enabled', () => bridge.setAutostartEnabled(true), { enabled: true }, true],
  ['configure_ptt', () => bridge.configurePtt(true, 'Mouse4'), { enabled: true, keyName: 'Mouse4' }, null],
  ['get_runtime_telemetry', () => bridge.getRuntimeTelemetry(), {}, null],
  ['get_launch_deep_link', () => bridge.getLaunchDeepLink(), {}, null],
  ['ready_to_quit', () => bridge.readyToQuit(), {}, null],
];

describe('the command contract shared with the host', () => {
  it('names exactly the commands the bridge sends', () => {
    expect(commands.map(([command]) => command).sort()).toEqual(Object.keys(contract.commands).sort());
  });

  it.each(commands)("%s sends the contract's argument keys with their types", (command, _call, sentArgs) => {
    const sent = Object.fromEntries(Object.entries(sentArgs).map(([key, value]) => [key, typeof value]));
    expect(sent).toEqual(contract.commands[command as keyof typeof contract.commands]);
  });
});

describe('NativeBridge', () => {
  afterEach(() => {
    delete window.__TOMIZA_IPC__;
  });

  describe('commands in a plain browser', () => {
    it.each(commands)('%s answers its fallback', async (_command, call, _args, browserAnswer) => {
      await expect(call()).resolves.toEqual(browserAnswer);
    });

    it('the setters echo whatever they were asked', async () => {
      await expect(bridge.setGameMode(false)).resolves.toBe(false);
      await expect(bridge.setMinimizeToTray(true)).resolves.toBe(true);
      await expect(bridge.setAutostartEnabled(false)).resolves.toBe(false);
    });
  });

  describe('commands with the host', () => {
    it.each(commands)('%s reaches the host with its exact argument keys', async (command, call, args) => {
      const h = installHost();
      const answer = await call();
      expect(h.invoked).toEqual([[command, args]]);
      if (command !== 'stage_background_update') expect(answer).toBe('host-answer');
    });

    it.each(commands)('%s hands the host rejection to the caller unchanged', async (_command, call) => {
      installHost(() => {
        throw 'Otomatik başlatma kaydı oluşturulamadı.';
      });
      await expect(call()).rejects.toBe('Otomatik başlatma kaydı oluşturulamadı.');
    });

    it('passes snake_case answers through as the host wrote them', async () => {
      const telemetry = {
        process_memory_mb: 61.5,
        cpu_usage_percent: null,
        game_mode_enabled: false,
        os_name: 'Debian GNU/Linux 12',
        detected_game: 'Valorant',
        streamer_software_detected: true,
      };
      installHost(() => telemetry);
      await expect(bridge.getRuntimeTelemetry()).resolves.toEqual(telemetry);
    });

    it('looks for the host at every call, so a host that appears or leaves is noticed', async () => {
      await expect(bridge.getAutostartEnabled()).resolves.toBe(false);
      installHost(() => true);
      await expect(bridge.getAutostartEnabled()).resolves.toBe(true);
      expect(bridge.isHostPresent()).toBe(true);
      delete window.__TOMIZA_IPC__;
      await expect(bridge.getAutostartEnabled()).resolves.toBe(false);
      expect(bridge.isHostPresent()).toBe(false);
    });

    it('a host whose invoke throws at once still answers by rejection', async () => {
      const h = installHost();
      h.ipc.invoke = () => {
        throw new Error('bridge gone');
      };
      await expect(bridge.getLaunchDeepLink()).rejects.toThrow('bridge gone');
    });
  });

  describe('events', () => {
    const events: [string, (l: (p: unknown) => void) => Promise<(() => void) | null>, unknown][] = [
      ['tomiza://ptt-state', bridge.onPttState, true],
      ['tomiza://game-mode-changed', bridge.onGameModeChanged, false],
      ['tomiza://tray-action', bridge.onTrayAction, 'toggle_mute'],
      ['tomiza://update-ready', bridge.onUpdateReady, { version: '0.4.0', installer_path: '/x', announcement: 'a' }],
      ['tomiza://app-quitting', bridge.onAppQuitting, null],
      ['tomiza://deep-link', bridge.onDeepLink, 'tomiza://invite/MASA42'],
    ];

    it.each(events)('%s installs nothing without the host', async (_event, on) => {
      const listener = vi.fn();
      await expect(on(listener)).resolves.toBeNull();
    });

    it.each(events)('%s hands the payload alone to the listener until removed', async (event, on, payload) => {
      const h = installHost();
      const listener = vi.fn();
      const remove = await on(listener);
      h.emit(event, payload);
      expect(listener.mock.calls).toEqual([[payload]]);
      remove?.();
      h.emit(event, payload);
      expect(listener).toHaveBeenCalledTimes(1);
      expect(h.unlistened).toEqual([[event, 1]]);
    });

    it('removing twice asks the host to forget the listener once', async () => {
      const h = installHost();
      const remove = await bridge.onPttState(() => undefined);
      remove?.();
      remove?.();
      expect(h.unlistened).toEqual([['tomiza://ptt-state', 1]]);
    });

    it('a removal asked before the host answered the listen is carried out when it answers', async () => {
      const h = installHost();
      h.holdListens();
      const listener = vi.fn();
      const remove = bridge.subscribeNative('tomiza://tray-action', listener);
      remove();
      h.emit('tomiza://tray-action', 'toggle_deafen');
      expect(h.unlistened).toEqual([]);
      h.answerListens();
      await flush();
      expect(h.unlistened).toEqual([['tomiza://tray-action', 1]]);
      h.emit('tomiza://tray-action', 'toggle_deafen');
      expect(listener).not.toHaveBeenCalled();
    });

    it('a listen the host refuses installs nothing and its removal is harmless', async () => {
      const h = installHost();
      h.ipc.listen = () => Promise.reject('listen refused');
      await expect(bridge.onGameModeChanged(() => undefined)).resolves.toBeNull();
      const remove = bridge.subscribeNative('tomiza://ptt-state', () => undefined);
      await flush();
      expect(() => remove()).not.toThrow();
      expect(h.unlistened).toEqual([]);
    });

    it('an unlisten the host rejects does not surface', async () => {
      const h = installHost();
      h.ipc.unlisten = () => Promise.reject('gone');
      const remove = await bridge.onPttState(() => undefined);
      expect(() => remove?.()).not.toThrow();
      await flush();
    });

    it('subscribing without the host gives a removal that does nothing', () => {
      const remove = bridge.subscribeNative('tomiza://update-ready', () => undefined);
      expect(() => remove()).not.toThrow();
    });
  });
});
