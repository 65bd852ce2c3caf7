// The whole client state: each slice owns its fields, actions and types; this file only joins them.

import type { ConversationsSlice } from './conversationsSlice';
import type { ConversationViewSlice } from './conversationViewSlice';
import type { CosmeticsSlice } from './cosmeticsSlice';
import type { DeviceSlice } from './deviceSlice';
import type { FriendsSlice } from './friendsSlice';
import type { ServersSlice } from './serversSlice';
import type { SessionSlice } from './sessionSlice';
import type { UiSlice } from './uiSlice';
import type { VoiceSlice } from './voiceSlice';

export type ClientState = SessionSlice &
  ConversationsSlice &
  ConversationViewSlice &
  ServersSlice &
  FriendsSlice &
  VoiceSlice &
  UiSlice &
  DeviceSlice &
  CosmeticsSlice;

/** What the store needs from the page; tests hand in their own. */
export interface StoreEnvironment {
  storage(): Storage | null;
  clearMediaCache(): void;
  setSoundsEnabled(on: boolean): void;
  /** What a new PIN digest costs, in PBKDF2 iterations; PIN_DIGEST_ITERATIONS when not given. */
  pinDigestIterations?: number;
}

export type * from './conversationsSlice';
export type * from './conversationViewSlice';
export type * from './cosmeticsSlice';
export type * from './deviceSlice';
export type * from './friendsSlice';
export type * from './serversSlice';
export type * from './sessionSlice';
export type * from './uiSlice';
export type * from './voiceSlice';
