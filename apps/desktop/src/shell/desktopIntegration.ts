// What the shell does with the desktop around it: the host's telemetry (game and streaming software
// detection), its native events (push-to-talk, the tray), and the keyboard shortcuts.

import { isServiceAnswer } from '../api/apiError';
import type { CosmeticsRecord } from '../api/records';
import type { RuntimeTelemetry, TrayActionId } from '../native/NativeBridge';
import type { ClientState } from '../store';

export const TELEMETRY_INTERVAL_MS = 10_000;

export interface TelemetryDeps {
  state(): ClientState;
  getTelemetry(): Promise<RuntimeTelemetry | null>;
  setNativeGameMode(enabled: boolean): Promise<boolean>;
  updateRichStatus(status: { presence: 'in_game'; game_activity: string }): Promise<CosmeticsRecord>;
}

/** What one run leaves for the next. */
export interface TelemetryMemory {
  /** The detected game whose status the service never heard (it was offline, busy or failing). */
  statusOwed: string | null;
}

/** One telemetry run. Errors end it silently; the next run comes with the next tick. */
export async function pollTelemetryOnce(deps: TelemetryDeps, memory: TelemetryMemory = { statusOwed: null }): Promise<void> {
  const telemetry = await deps.getTelemetry();
  if (!telemetry) return;
  const state = deps.state();
  state.setTelemetry({ ramMb: telemetry.process_memory_mb, osName: telemetry.os_name });
  // Streaming software turns streamer mode on; only the user turns it off again.
  if (telemetry.streamer_software_detected && !state.streamerMode) state.patchClientPrefs({ streamerMode: true });
  const game = telemetry.detected_game;
  if (memory.statusOwed !== game) memory.statusOwed = null;
  const turnOn = Boolean(game) && !state.gameMode;
  // Game mode is already on from a run whose status never reached the service: only the status
  // is sent again, so the others see the game once the service answers, not never.
  const resend = Boolean(game) && state.gameMode && memory.statusOwed === game && state.user !== null;
  if (!game || (!turnOn && !resend)) return;
  const status = deps.updateRichStatus({ presence: 'in_game', game_activity: game }).then(
    (record) => {
      memory.statusOwed = null;
      deps.state().upsertUserCosmetics(record);
    },
    (error: unknown) => {
      memory.statusOwed = isServiceAnswer(error) ? null : game;
    },
  );
  const mode = turnOn ? deps.setNativeGameMode(true).then((on) => deps.state().setGameMode(on)) : null;
  await Promise.all([status, mode]);
}

/** Polls now and every 10 s, in the desktop host only; answers how to stop. */
export function startTelemetryPoll(deps: TelemetryDeps, inHost: boolean): () => void {
  if (!inHost) return () => undefined;
  const memory: TelemetryMemory = { statusOwed: null };
  const run = () => void pollTelemetryOnce(deps, memory).catch(() => undefined);
  run();
  const timer = setInterval(run, TELEMETRY_INTERVAL_MS);
  return () => clearInterval(timer);
}

export interface NativeEventDeps {
  state(): ClientState;
  onPttState(listener: (pressed: boolean) => void): Promise<() => void>;
  onGameModeChanged(listener: (enabled: boolean) => void): Promise<() => void>;
  onTrayAction(listener: (id: TrayActionId) => void): Promise<() => void>;
  onAppQuitting(listener: () => void): Promise<() => void>;
  /** Leaves the media room and the voice channel, resolving once they are left. */
  leaveRooms(): Promise<void>;
  /** Tells the host the rooms are left, so it ends without waiting out its bound. */
  readyToQuit(): Promise<unknown>;
  /** The push-to-talk key's press or release, as the calls act on it. */
  pushToTalk(pressed: boolean): void;
  toggleMute(): unknown;
  toggleDeafen(): unknown;
}

/** Listens to the host's events for the life of the shell; answers how to stop (also before they are in place). */
export function listenToHost(deps: NativeEventDeps): () => void {
  let stopped = false;
  const stops: (() => void)[] = [];
  const keep = (registration: Promise<() => void>) =>
    void registration.then(
      (stop) => (stopped ? stop() : stops.push(stop)),
      () => undefined,
    );
  keep(deps.onPttState((pressed) => deps.pushToTalk(pressed)));
  // The tray has already switched the host: no presence message and no toast here.
  keep(deps.onGameModeChanged((enabled) => deps.state().setGameMode(enabled)));
  keep(
    deps.onTrayAction((id) => {
      if (id === 'toggle_mute') deps.toggleMute();
      else if (id === 'toggle_deafen') deps.toggleDeafen();
    }),
  );
  // The host is ending (its tray, its window, the system): the others in the room must see the user
  // leave now, not when the media server gives up on the connection.
  keep(
    deps.onAppQuitting(() => {
      void deps
        .leaveRooms()
        .catch(() => undefined)
        .then(() => deps.readyToQuit())
        .catch(() => undefined);
    }),
  );
  return () => {
    stopped = true;
    for (const stop of stops.splice(0)) stop();
  };
}

/** Ctrl/Cmd+K toggles the palette, Ctrl/Cmd+Shift+G game mode; also while a field has the focus. */
export function shortcutAction(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey'>): 'palette' | 'game-mode' | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  const key = event.key.toLowerCase();
  if (key === 'k') return 'palette';
  if (key === 'g' && event.shiftKey) return 'game-mode';
  return null;
}

export interface ShortcutDeps {
  state(): ClientState;
  toggleGameMode(): Promise<void>;
  /** Whether a dialog is open above the palette's layer (an appeal, a call, a viewer). */
  dialogAbovePalette(): boolean;
}

export function listenToShortcuts(target: Pick<Window, 'addEventListener' | 'removeEventListener'>, deps: ShortcutDeps): () => void {
  const onKey = (event: KeyboardEvent) => {
    const action = shortcutAction(event);
    if (!action) return;
    event.preventDefault();
    if (action === 'palette') {
      // One dialog at a time: the palette would open under that one, its field hidden behind it.
      if (deps.dialogAbovePalette()) return;
      const state = deps.state();
      state.setModal(state.modal === 'command-palette' ? null : 'command-palette');
    } else void deps.toggleGameMode();
  };
  target.addEventListener('keydown', onKey);
  return () => target.removeEventListener('keydown', onKey);
}
