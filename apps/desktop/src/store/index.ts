export { clientStore } from './clientStore';
export { useClientStore } from './useClientStore';
export { createClientStore, type ClientStoreApi } from './createClientStore';
export { normalizeMessage, MESSAGE_CAP, GAME_MODE_MESSAGE_CAP } from './messageLists';
export { DEFAULT_VOICE_STATE } from './voiceSlice';
export { digestAppPin, verifyAppPin, type PinDigest } from './appPin';
export { PERSISTED_PREFS, THEME_IDS, ZOOM_OPTIONS, COLORBLIND_MODES, loadThemeId } from './persistedPrefs';
export type * from './storeTypes';
export type { ChatStyle, ColorblindMode, ThemeId } from './persistedPrefs';
