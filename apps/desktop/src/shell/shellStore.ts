// State the shell keeps for the life of the page, beside the client store: it is not the account's
// (sign-out keeps it) and not a preference (a reload starts it afresh).

import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';
import type { RecordId } from '../api/records';
import type { SuspendedServerAppeal } from '../features/servers';

export interface StoryRecord {
  id: RecordId;
  username: string;
  display_name: string;
  text_content: string;
}

export type SidebarFilter = 'all' | 'unread' | 'groups';

export interface ShellState {
  stories: StoryRecord[];
  storyPreview: string | null;
  sidebarSearch: string;
  sidebarFilter: SidebarFilter;
  /** Signed-in seconds counted by the activity chest, 0 to 900. */
  chestProgress: number;
  suspendedServer: SuspendedServerAppeal | null;
}

export const shellStore = createStore<ShellState>()(() => ({
  stories: [],
  storyPreview: null,
  sidebarSearch: '',
  sidebarFilter: 'all',
  chestProgress: 0,
  suspendedServer: null,
}));

export function useShellState<T>(selector: (state: ShellState) => T): T {
  return useStore(shellStore, selector);
}

export const patchShell = (patch: Partial<ShellState>) => shellStore.setState(patch);
