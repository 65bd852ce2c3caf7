import type {
  AppMetadata,
  CommandArgs,
  CommandResult,
  NativeCommand,
  NativeEvent,
  NativeEvents,
  PttConfigResult,
  RuntimeTelemetry,
  StagedUpdateMeta,
  TomizaIpc,
  TrayActionId,
} from './nativeTypes';

export type * from './nativeTypes';

// What each command answers in a plain browser, where no host exists: setters echo what they were
// asked, getters know nothing. The interface then runs unchanged, only without desktop features.
const BROWSER_FALLBACKS: { [C in NativeCommand]: (args: CommandArgs<C>) => CommandResult<C> } = {
  set_game_mode: ({ enabled }) => enabled,
  set_minimize_to_tray: ({ enabled }) => enabled,
  get_app_metadata: () => null,
  get_pending_update: () => null,
  stage_background_update: () => null,
  apply_update_and_restart: () => false,
  get_tray_available: () => null,
  get_autostart_enabled: () => false,
  set_autostart_enabled: ({ enabled }) => enabled,
  configure_ptt: () => null,
  get_runtime_telemetry: () => null,
  get_launch_deep_link: () => null,
  ready_to_quit: () => null,
};

/** Looked up at every call: the host may inject its object after the script has loaded. */
function host(): TomizaIpc | null {
  if (typeof window === 'undefined') return null;
  const ipc = window.__TOMIZA_IPC__;
  return ipc && typeof ipc.invoke === 'function' ? ipc : null;
}

export function isHostPresent(): boolean {
  return host() !== null;
}

/**
 * Runs a command on the host, or answers its browser fallback without one. A host failure rejects
 * with the host's own error text, unchanged, for the caller to show or ignore.
 */
export async function invokeNative<C extends NativeCommand>(
  command: C,
  ...rest: CommandArgs<C> extends Record<string, never> ? [] : [args: CommandArgs<C>]
): Promise<CommandResult<C>> {
  const args = (rest[0] ?? {}) as CommandArgs<C>;
  const ipc = host();
  if (!ipc) return BROWSER_FALLBACKS[command](args);
  return (await ipc.invoke(command, args)) as CommandResult<C>;
}

/**
 * Installs an event listener and answers at once with its removal. Removal works at any time: asked
 * before the host has confirmed the listener, it is carried out as soon as the host answers, and no
 * payload reaches the listener in between. Without the host nothing is installed.
 */
export function subscribeNative<E extends NativeEvent>(
  event: E,
  listener: (payload: NativeEvents[E]) => void,
): () => void {
  return subscribe(event, listener).remove;
}

/** Installs an event listener; answers its removal, or null when there is no host. */
export async function listenNative<E extends NativeEvent>(
  event: E,
  listener: (payload: NativeEvents[E]) => void,
): Promise<(() => void) | null> {
  const subscription = subscribe(event, listener);
  return (await subscription.installed) ? subscription.remove : null;
}

function subscribe<E extends NativeEvent>(
  event: E,
  listener: (payload: NativeEvents[E]) => void,
): { remove: () => void; installed: Promise<boolean> } {
  const ipc = host();
  if (!ipc) return { remove: () => undefined, installed: Promise.resolve(false) };

  let active = true;
  let hostId: number | null = null;
  const unlisten = (id: number) => {
    try {
      Promise.resolve(ipc.unlisten(event, id)).catch(() => undefined);
    } catch {
      // The listener is already cut off locally; a host that cannot forget it only wastes a message.
    }
  };
  const remove = () => {
    if (!active) return;
    active = false;
    if (hostId !== null) unlisten(hostId);
  };
  const handler = (payload: unknown) => {
    if (active) listener(payload as NativeEvents[E]);
  };

  let registration: Promise<number>;
  try {
    registration = Promise.resolve(ipc.listen(event, handler));
  } catch (error) {
    registration = Promise.reject(error);
  }
  const installed = registration.then(
    (id) => {
      hostId = id;
      if (!active) unlisten(id);
      return true;
    },
    () => {
      active = false;
      return false;
    },
  );
  return { remove, installed };
}

// ---- the commands, one wrapper each ----

export const setGameMode = (enabled: boolean): Promise<boolean> => invokeNative('set_game_mode', { enabled });

export const setMinimizeToTray = (enabled: boolean): Promise<boolean> =>
  invokeNative('set_minimize_to_tray', { enabled });

export const getAppMetadata = (): Promise<AppMetadata | null> => invokeNative('get_app_metadata');

export const getPendingUpdate = (): Promise<StagedUpdateMeta | null> => invokeNative('get_pending_update');

export async function stageBackgroundUpdate(version: string, downloadUrl: string, announcement: string): Promise<void> {
  await invokeNative('stage_background_update', { version, downloadUrl, announcement });
}

export const applyUpdateAndRestart = (): Promise<boolean> => invokeNative('apply_update_and_restart');

export const getTrayAvailable = (): Promise<boolean | null> => invokeNative('get_tray_available');

export const getAutostartEnabled = (): Promise<boolean> => invokeNative('get_autostart_enabled');

export const setAutostartEnabled = (enabled: boolean): Promise<boolean> =>
  invokeNative('set_autostart_enabled', { enabled });

export const configurePtt = (enabled: boolean, keyName: string): Promise<PttConfigResult | null> =>
  invokeNative('configure_ptt', { enabled, keyName });

export const getRuntimeTelemetry = (): Promise<RuntimeTelemetry | null> => invokeNative('get_runtime_telemetry');

export const getLaunchDeepLink = (): Promise<string | null> => invokeNative('get_launch_deep_link');

export const readyToQuit = (): Promise<null> => invokeNative('ready_to_quit');

// ---- the events ----

export const onPttState = (listener: (pressed: boolean) => void) => listenNative('tomiza://ptt-state', listener);

export const onGameModeChanged = (listener: (enabled: boolean) => void) =>
  listenNative('tomiza://game-mode-changed', listener);

export const onTrayAction = (listener: (itemId: TrayActionId) => void) =>
  listenNative('tomiza://tray-action', listener);

export const onUpdateReady = (listener: (update: StagedUpdateMeta) => void) =>
  listenNative('tomiza://update-ready', listener);

export const onAppQuitting = (listener: (payload: null) => void) => listenNative('tomiza://app-quitting', listener);

export const onDeepLink = (listener: (link: string) => void) => listenNative('tomiza://deep-link', listener);

/** The page-wide bridge to the desktop host. */
export const NativeBridge = {
  isHostPresent,
  invoke: invokeNative,
  subscribe: subscribeNative,
  listen: listenNative,
  setGameMode,
  setMinimizeToTray,
  getAppMetadata,
  getPendingUpdate,
  stageBackgroundUpdate,
  applyUpdateAndRestart,
  getTrayAvailable,
  getAutostartEnabled,
  setAutostartEnabled,
  configurePtt,
  getRuntimeTelemetry,
  getLaunchDeepLink,
  readyToQuit,
  onPttState,
  onGameModeChanged,
  onTrayAction,
  onUpdateReady,
  onAppQuitting,
  onDeepLink,
} as const;
