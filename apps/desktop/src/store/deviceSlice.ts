import type { StateCreator } from 'zustand/vanilla';
import { digestAppPin, isPinDigest, verifyAppPin } from './appPin';
import { GAME_MODE_MESSAGE_CAP, keepLast } from './messageLists';
import { mapEntries } from './idMaps';
import { loadPersistedPrefs, savePersistedPref, type PersistedPrefs } from './persistedPrefs';
import type { PinDigest } from './appPin';
import type { ChatStyle, ColorblindMode, ThemeId } from './persistedPrefs';
import type { ClientState, StoreEnvironment } from './storeTypes';

/** What belongs to this device rather than to the account: preferences, switches and telemetry. */
interface DeviceData {
  theme: ThemeId | (string & {});
  chatStyle: ChatStyle;
  gameMode: boolean;
  streamerMode: boolean;
  dataSaverMode: boolean;
  showStoriesBar: boolean;
  uiZoomPercent: number;
  uiCompact: boolean;
  uiLang: string;
  colorblindMode: ColorblindMode | (string & {});
  /** The stored PIN digest (or a PIN in clear left by an older install until its next unlock). */
  appPinHash: PinDigest | string | null;
  appLocked: boolean;
  minimizeToTray: boolean;
  soundEnabled: boolean;
  /** Last gateway round trip in ms. */
  wsPingMs: number | null;
  /** The host process's memory from telemetry. */
  ramMb: number | null;
  osName: string;
}

/** What `patchClientPrefs` takes: the stored preferences and the switches merged beside them. */
export type ClientPrefsPatch = Partial<
  Pick<DeviceData, 'uiZoomPercent' | 'uiCompact' | 'uiLang' | 'colorblindMode' | 'appLocked' | 'streamerMode' | 'dataSaverMode'>
> & {
  /** Only a digest made by `digestAppPin` is stored; null or empty removes the PIN. */
  appPinHash?: PinDigest | '' | null;
};

export type TelemetryPatch = Partial<Pick<DeviceData, 'ramMb' | 'osName' | 'wsPingMs'>>;

export interface DeviceSlice extends DeviceData {
  setTheme(theme: string): void;
  setChatStyle(style: ChatStyle): void;
  setGameMode(on: boolean): void;
  patchClientPrefs(patch: ClientPrefsPatch): void;
  setMinimizeToTray(on: boolean): void;
  setSoundEnabled(on: boolean): void;
  /** Stores a new PIN as a digest (or removes it for null or empty text) and leaves the app unlocked. */
  setAppPin(pin: string | null): Promise<void>;
  /** Unlocks when the typed text is the PIN; a PIN left in clear is re-stored as a digest. */
  unlockApp(typed: string): Promise<boolean>;
  setTelemetry(patch: TelemetryPatch): void;
}

/** The fields `patchClientPrefs` writes to storage before merging; the rest of a patch is merged only. */
const PATCH_STORED_FIELDS = ['uiZoomPercent', 'uiCompact', 'uiLang', 'colorblindMode', 'appPinHash'] as const;

export function createDeviceSlice(env: StoreEnvironment): StateCreator<ClientState, [], [], DeviceSlice> {
  return (set, get) => {
    // Read once, when the store is made; afterwards the actions are the only writers.
    const stored = loadPersistedPrefs(env.storage());

    const patchClientPrefs = (patch: ClientPrefsPatch) => {
      const storage = env.storage();
      for (const field of PATCH_STORED_FIELDS) {
        if (field in patch) {
          savePersistedPref(storage, field, (patch[field] ?? null) as PersistedPrefs[typeof field]);
        }
      }
      const merged: Partial<DeviceData> = { ...patch };
      if ('appPinHash' in patch) merged.appPinHash = patch.appPinHash ? patch.appPinHash : null;
      set(merged);
    };

    return {
      theme: stored.theme,
      chatStyle: stored.chatStyle,
      gameMode: false,
      streamerMode: false,
      dataSaverMode: false,
      showStoriesBar: true,
      uiZoomPercent: stored.uiZoomPercent,
      uiCompact: stored.uiCompact,
      uiLang: stored.uiLang,
      colorblindMode: stored.colorblindMode,
      appPinHash: stored.appPinHash,
      appLocked: stored.appPinHash !== null,
      minimizeToTray: true,
      soundEnabled: true,
      wsPingMs: null,
      ramMb: null,
      osName: 'Windows 11',

      setTheme: (theme) => {
        savePersistedPref(env.storage(), 'theme', theme);
        set({ theme });
      },

      setChatStyle: (chatStyle) => {
        savePersistedPref(env.storage(), 'chatStyle', chatStyle);
        set({ chatStyle });
      },

      setGameMode: (on) => {
        if (!on) {
          set({ gameMode: false });
          return;
        }
        env.clearMediaCache();
        set((state) => ({
          messagesByConv: mapEntries(state.messagesByConv, (list) => keepLast(list, GAME_MODE_MESSAGE_CAP)),
          gameMode: true,
        }));
      },

      patchClientPrefs,

      setMinimizeToTray: (minimizeToTray) => set({ minimizeToTray }),

      setSoundEnabled: (on) => {
        env.setSoundsEnabled(on);
        set({ soundEnabled: on });
      },

      setTelemetry: (patch) => set(patch),

      setAppPin: async (pin) => {
        if (!pin) {
          patchClientPrefs({ appPinHash: null, appLocked: false });
          return;
        }
        patchClientPrefs({ appPinHash: await digestAppPin(pin, env.pinDigestIterations), appLocked: false });
      },

      unlockApp: async (typed) => {
        const stored = get().appPinHash;
        if (!stored) {
          patchClientPrefs({ appLocked: false });
          return true;
        }
        if (!(await verifyAppPin(typed, stored))) return false;
        // A PIN that an older install left in clear is accepted this once and stored as a digest.
        // If the digest cannot be made now, the clear value stays for the next unlock to convert:
        // the PIN was right, so the user is let in either way.
        if (!isPinDigest(stored)) {
          try {
            const digest = await digestAppPin(typed, env.pinDigestIterations);
            if (get().appPinHash === stored) patchClientPrefs({ appPinHash: digest });
          } catch {
            // Kept in clear until the next unlock.
          }
        }
        patchClientPrefs({ appLocked: false });
        return true;
      },
    };
  };
}
