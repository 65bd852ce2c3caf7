import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RuntimeTelemetry } from '../native/NativeBridge';
import { ApiError } from '../api/apiError';
import { makeStore, me } from '../testing';
import { listenToHost, listenToShortcuts, pollTelemetryOnce, shortcutAction, startTelemetryPoll, type TelemetryMemory } from './desktopIntegration';

const telemetry = (extra: Partial<RuntimeTelemetry> = {}): RuntimeTelemetry => ({
  process_memory_mb: 182,
  cpu_usage_percent: 3,
  game_mode_enabled: false,
  os_name: 'Debian GNU/Linux 12',
  detected_game: null,
  streamer_software_detected: false,
  ...extra,
});

function setup(answer: RuntimeTelemetry | null) {
  const { state } = makeStore();
  const deps = {
    state,
    getTelemetry: vi.fn(async () => answer),
    setNativeGameMode: vi.fn(async (on: boolean) => on),
    updateRichStatus: vi.fn(async () => ({ user_id: 'me', game_activity: 'Valorant' }) as never),
  };
  return { state, deps };
}

describe('telemetry', () => {
  it('stores memory and system name', async () => {
    const { state, deps } = setup(telemetry());
    await pollTelemetryOnce(deps);
    expect([state().ramMb, state().osName]).toEqual([182, 'Debian GNU/Linux 12']);
    expect(deps.setNativeGameMode).not.toHaveBeenCalled();
  });

  it('a detected game turns game mode on and sets the status, without presence or toast', async () => {
    const { state, deps } = setup(telemetry({ detected_game: 'Valorant' }));
    await pollTelemetryOnce(deps);
    expect(state().gameMode).toBe(true);
    expect(deps.updateRichStatus).toHaveBeenCalledWith({ presence: 'in_game', game_activity: 'Valorant' });
    expect(state().cosmeticsByUser.me?.game_activity).toBe('Valorant');
    expect(state().toast).toBeNull();
    // While game mode is on nothing more is sent.
    await pollTelemetryOnce(deps);
    expect(deps.setNativeGameMode).toHaveBeenCalledTimes(1);
  });

  describe('a game status the service never heard', () => {
    it.each([
      ['no network', new TypeError('Failed to fetch')],
      ['a busy service', new ApiError(503, 'busy', 'Sunucu hatası (503)')],
    ])('after %s is sent again with the next run until it lands, game mode switched once', async (_name, error) => {
      const { state, deps } = setup(telemetry({ detected_game: 'Valorant' }));
      state().setUser(me);
      const memory: TelemetryMemory = { statusOwed: null };
      deps.updateRichStatus.mockRejectedValueOnce(error).mockRejectedValueOnce(error);
      for (let run = 0; run < 4; run += 1) await pollTelemetryOnce(deps, memory);
      expect(deps.updateRichStatus).toHaveBeenCalledTimes(3);
      expect(deps.setNativeGameMode).toHaveBeenCalledTimes(1);
      expect(state().cosmeticsByUser.me?.game_activity).toBe('Valorant');
    });

    it.each<[string, unknown, Partial<RuntimeTelemetry>]>([
      ['the service refused it', new ApiError(400, 'validation_error', 'Geçersiz durum.'), { detected_game: 'Valorant' }],
      ['the game is gone', new TypeError('Failed to fetch'), { detected_game: null }],
      ['another game runs', new TypeError('Failed to fetch'), { detected_game: 'Minecraft' }],
    ])('is not sent again once %s', async (_name, failure, later) => {
      const { state, deps } = setup(telemetry({ detected_game: 'Valorant' }));
      state().setUser(me);
      const memory: TelemetryMemory = { statusOwed: null };
      deps.updateRichStatus.mockRejectedValueOnce(failure);
      await pollTelemetryOnce(deps, memory);
      deps.getTelemetry.mockResolvedValue(telemetry(later));
      await pollTelemetryOnce(deps, memory);
      expect(deps.updateRichStatus).toHaveBeenCalledTimes(1);
    });
  });

  it('streaming software turns streamer mode on, and it stays until the user turns it off', async () => {
    const { state, deps } = setup(telemetry({ streamer_software_detected: true }));
    await pollTelemetryOnce(deps);
    expect(state().streamerMode).toBe(true);
    deps.getTelemetry.mockResolvedValue(telemetry());
    await pollTelemetryOnce(deps);
    expect(state().streamerMode).toBe(true);
  });

  it('no answer (a plain browser) changes nothing', async () => {
    const { state, deps } = setup(null);
    await pollTelemetryOnce(deps);
    expect(state().ramMb).toBeNull();
  });

  describe('the poll', () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());
    it('runs at once and every 10 s in the host, never outside it', async () => {
      const inHost = setup(telemetry());
      const outside = setup(telemetry());
      const stop = startTelemetryPoll(inHost.deps, true);
      startTelemetryPoll(outside.deps, false);
      await vi.advanceTimersByTimeAsync(20_000);
      expect(inHost.deps.getTelemetry).toHaveBeenCalledTimes(3);
      expect(outside.deps.getTelemetry).not.toHaveBeenCalled();
      stop();
      expect(vi.getTimerCount()).toBe(0);
    });
  });
});

describe('host events', () => {
  it('push-to-talk, tray game mode and tray actions', async () => {
    const { state } = makeStore();
    const listeners: Record<string, (value: never) => void> = {};
    const register = (name: string) => async (l: (value: never) => void) => {
      listeners[name] = l;
      return () => delete listeners[name];
    };
    const calls: string[] = [];
    const stop = listenToHost({
      state,
      onPttState: register('ptt'),
      onGameModeChanged: register('game'),
      onTrayAction: register('tray'),
      onAppQuitting: register('quitting'),
      leaveRooms: async () => void calls.push('leave'),
      readyToQuit: async () => void calls.push('ready'),
      pushToTalk: (p) => void calls.push(`ptt-${p}`),
      toggleMute: async () => void calls.push('mute'),
      toggleDeafen: async () => void calls.push('deafen'),
    });
    await Promise.resolve();
    listeners.ptt(true as never);
    listeners.game(true as never);
    expect(state().gameMode).toBe(true);
    for (const id of ['toggle_mute', 'toggle_deafen', 'show_hide']) listeners.tray(id as never);
    expect(calls).toEqual(['ptt-true', 'mute', 'deafen']);
    expect(state().toast).toBeNull();
    stop();
    expect(Object.keys(listeners)).toEqual([]);
  });

  it.each([
    ['once the rooms are left', async () => undefined, ['leave', 'ready']],
    ['also when leaving fails', async () => Promise.reject(new Error('signal lost')), ['leave', 'ready']],
  ])('an ending host hears the page is ready %s', async (_name, leave, expected) => {
    const { state } = makeStore();
    let quitting: () => void = () => undefined;
    const calls: string[] = [];
    listenToHost({
      state,
      onPttState: async () => () => undefined,
      onGameModeChanged: async () => () => undefined,
      onTrayAction: async () => () => undefined,
      onAppQuitting: async (l) => {
        quitting = l;
        return () => undefined;
      },
      leaveRooms: () => {
        calls.push('leave');
        return leave();
      },
      readyToQuit: async () => void calls.push('ready'),
      pushToTalk: () => undefined,
      toggleMute: () => undefined,
      toggleDeafen: () => undefined,
    });
    await Promise.resolve();
    quitting();
    await vi.waitFor(() => expect(calls).toEqual(expected));
  });
});

describe('shortcuts', () => {
  it.each([
    [{ key: 'k', ctrlKey: true }, 'palette'],
    [{ key: 'K', ctrlKey: true, shiftKey: true }, 'palette'],
    [{ key: 'k', metaKey: true }, 'palette'],
    [{ key: 'G', ctrlKey: true, shiftKey: true }, 'game-mode'],
    [{ key: 'g', ctrlKey: true }, null],
    [{ key: 'k' }, null],
  ])('%j → %s', (event, action) => {
    expect(shortcutAction({ ctrlKey: false, metaKey: false, shiftKey: false, ...event })).toBe(action);
  });

  it('Ctrl+K opens the palette in place of another dialog and closes it when open', () => {
    const { state } = makeStore();
    const target = new EventTarget() as unknown as Window;
    const stop = listenToShortcuts(target, { state, toggleGameMode: async () => undefined, dialogAbovePalette: () => false });
    state().setModal('friends');
    const press = () => {
      const event = new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, cancelable: true });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(press()).toBe(true);
    expect(state().modal).toBe('command-palette');
    press();
    expect(state().modal).toBeNull();
    stop();
    press();
    expect(state().modal).toBeNull();
  });

  it('Ctrl+K waits while a dialog above the palette is open (an appeal, a call), so two never stack', () => {
    const { state } = makeStore();
    const target = new EventTarget() as unknown as Window;
    let above = true;
    const stop = listenToShortcuts(target, { state, toggleGameMode: async () => undefined, dialogAbovePalette: () => above });
    const press = () => target.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, cancelable: true }));
    press();
    expect(state().modal).toBeNull();
    above = false;
    press();
    expect(state().modal).toBe('command-palette');
    stop();
  });
});
