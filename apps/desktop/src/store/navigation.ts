// What the shell hands to dialogs, panels and gateway handlers: its navigation operations. Dialogs
// never navigate by themselves; they call back into the shell through these. The areas use this
// contract and the shell implements it, so it lives below both.

import type { RecordId } from '../api/records';

export interface ShellNavigation {
  /** Lists of conversations, servers, friends, cosmetics and stories, all at once. */
  refreshLists(): Promise<void>;
  /** Opens a conversation and loads its newest messages; keeps the active server. */
  openConversation(conversationId: RecordId, label: string | null): Promise<void>;
  /** Opens a server and its first text channel. */
  openServer(serverId: RecordId): Promise<void>;
  /** Opens (or creates) the direct conversation with a user and shows it. */
  openDm(userId: RecordId, label: string): Promise<RecordId | null>;
  toggleGameMode(): Promise<void>;
  joinVoiceChannel(channelId: RecordId, channelName: string): Promise<void>;
  startDmCall(conversationId: RecordId, label: string, video?: boolean): Promise<void>;
}

/** The navigation the shell's own screens (rail, sidebars, panels) get: the dialogs' and going home. */
export interface ShellNavigationControl extends ShellNavigation {
  /** The home view; a server still opening is left behind. */
  goHome(): void;
}
