import type { StateCreator } from 'zustand/vanilla';
import { digestAppPin, isPinDigest, verifyAppPin } from './appPin';
import { GAME_MODE_MESSAGE_CAP, keepLast } from './messageLists';
import { loadPersistedPrefs, savePersistedPref, type PersistedPrefs } from './persistedPrefs';
import type { ClientData, ClientPrefsPatch, ClientState, PrefsActions, StoreEnvironment } from './storeTypes';

type PrefsSlice = Pick<
  ClientData,
  | 'theme'
  | 'chatStyle'
  | 'gameMode'
  | 'streamerMode'
  | 'dataSaverMode'
  | 'showStoriesBar'
  | 'uiZoomPercent'
  | 'uiCompact'
  | 'uiLang'
  | 'colorblindMode'
  | 'appPinHash'
  | 'appLocked'
  | 'minimizeToTray'
  | 'soundEnabled'
  | 'rightPanelOpen'
> &
  PrefsActions;

/** The fields `patchClientPrefs` writes to storage before merging; the rest of a patch is merged only. */
const PATCH_STORED_FIELDS = ['uiZoomPercent', 'uiCompact', 'uiLang', 'colorblindMode', 'appPinHash'] as const;

export function createPrefsSlice(env: StoreEnvironment): StateCreator<ClientState, [], [], PrefsSlice> {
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
      const merged: Partial<ClientData> = { ...patch };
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
      rightPanelOpen: true,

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
        set((state) => {
          const messagesByConv: ClientData['messagesByConv'] = {};
          for (const [id, list] of Object.entries(state.messagesByConv)) {
            messagesByConv[id] = keepLast(list, GAME_MODE_MESSAGE_CAP);
          }
          return { messagesByConv, gameMode: true };
        });
      },

      patchClientPrefs,

      setMinimizeToTray: (minimizeToTray) => set({ minimizeToTray }),

      setSoundEnabled: (on) => {
        env.setSoundsEnabled(on);
        set({ soundEnabled: on });
      },

      setRightPanelOpen: (rightPanelOpen) => set({ rightPanelOpen }),

      setAppPin: async (pin) => {
        if (!pin) {
          patchClientPrefs({ appPinHash: null, appLocked: false });
          return;
        }
        patchClientPrefs({ appPinHash: await digestAppPin(pin), appLocked: false });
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
            const digest = await digestAppPin(typed);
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
