// What the desktop host answers and sends. Result keys are snake_case as the host writes them;
// argument keys are camelCase as the host reads them.

/** The object the desktop host injects into the app's own top frame. */
export interface TomizaIpc {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<number>;
  unlisten(event: string, id: number): unknown;
}

declare global {
  interface Window {
    __TOMIZA_IPC__?: TomizaIpc;
  }
}

export interface AppMetadata {
  app_name: string;
  bundle_id: string;
  version: string;
  copyright: string;
}

export interface StagedUpdateMeta {
  version: string;
  installer_path: string;
  announcement: string;
  /** This installer was started before and the old version came back: offered only at the user's word. */
  install_failed?: boolean;
}

export interface PttConfigResult {
  enabled: boolean;
  key_name: string;
  vk_code: number;
}

export interface RuntimeTelemetry {
  process_memory_mb: number;
  cpu_usage_percent: number | null;
  game_mode_enabled: boolean;
  os_name: string;
  detected_game: string | null;
  streamer_software_detected: boolean;
}

export type TrayActionId = 'show_hide' | 'toggle_mute' | 'toggle_deafen' | 'toggle_game_mode' | 'quit';

/** Each command's argument object and the answer the interface reads. */
export interface NativeCommands {
  set_game_mode: { args: { enabled: boolean }; result: boolean };
  set_minimize_to_tray: { args: { enabled: boolean }; result: boolean };
  get_app_metadata: { args: Record<string, never>; result: AppMetadata | null };
  get_pending_update: { args: Record<string, never>; result: StagedUpdateMeta | null };
  stage_background_update: {
    args: { version: string; downloadUrl: string; announcement: string };
    result: null;
  };
  /** The host ends the process on success; it answers false only when nothing is staged. */
  apply_update_and_restart: { args: Record<string, never>; result: boolean };
  /** Whether the desktop shows tray icons now; null without the host. */
  get_tray_available: { args: Record<string, never>; result: boolean | null };
  get_autostart_enabled: { args: Record<string, never>; result: boolean };
  set_autostart_enabled: { args: { enabled: boolean }; result: boolean };
  configure_ptt: { args: { enabled: boolean; keyName: string }; result: PttConfigResult | null };
  get_runtime_telemetry: { args: Record<string, never>; result: RuntimeTelemetry | null };
  get_launch_deep_link: { args: Record<string, never>; result: string | null };
  /** Said after "tomiza://app-quitting" once the page has left its rooms: the host may end now. */
  ready_to_quit: { args: Record<string, never>; result: null };
}

export type NativeCommand = keyof NativeCommands;
export type CommandArgs<C extends NativeCommand> = NativeCommands[C]['args'];
export type CommandResult<C extends NativeCommand> = NativeCommands[C]['result'];

/** Each native event's payload. */
export interface NativeEvents {
  'tomiza://ptt-state': boolean;
  'tomiza://game-mode-changed': boolean;
  'tomiza://tray-action': TrayActionId;
  'tomiza://update-ready': StagedUpdateMeta;
  /** The application is about to end (tray, window, system); the host waits about a second for "ready_to_quit". */
  'tomiza://app-quitting': null;
  /** A later start of the app handed its invite link to this running one. */
  'tomiza://deep-link': string;
}

export type NativeEvent = keyof NativeEvents;
