// Every key the interface keeps in browser storage, in one place, so no two modules can drift
// apart on a spelling and a search for a key finds its one definition.

/** localStorage keys. */
export const STORAGE_KEYS = {
  accessToken: 'tomiza_access_token',
  refreshToken: 'tomiza_refresh_token',
  apiBase: 'tomiza_api_base_url',
  deviceFingerprint: 'tomiza_device_fp',
  savedAccounts: 'tomiza_saved_accounts',
  pagesManifestUrl: 'tomiza_pages_manifest_url',
  theme: 'tomiza_theme',
  chatStyle: 'tomiza_chat_style',
  zoom: 'tomiza_zoom',
  compact: 'tomiza_compact',
  lang: 'tomiza_lang',
  colorblind: 'tomiza_cb',
  appPin: 'tomiza_app_pin',
  pendingDeepLink: 'tomiza_pending_deep_link',
  /** Sign-outs the service has not heard of yet (it could not be reached), with their tokens. */
  pendingLogouts: 'tomiza_pending_logouts',
  /** This device's published key bundle, with its fingerprint. */
  deviceKeyBundle: 'tomiza_local_e2ee_bundle_v1',
  /** The private halves of that bundle; they never leave the device. */
  deviceKeyPrivate: 'tomiza_local_e2ee_private_v1',
} as const;

/** sessionStorage keys: they survive a reload of the page but not a restart of the application. */
export const SESSION_KEYS = {
  booted: 'tomiza_session_booted',
  /** The launch link already handled by this process, so a later sign-in does not handle it again. */
  launchLinkHandled: 'tomiza_launch_link_handled',
  /** The signed-in user's open server and conversation and their composer drafts; never a secret. */
  place: 'tomiza_session_place',
} as const;

export type StorageKey = (typeof STORAGE_KEYS)[keyof typeof STORAGE_KEYS];
