// State the shell keeps for the life of the page, beside the client store: it is not the account's
// (sign-out keeps it) and not a preference (a reload starts it afresh).

import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';
import type { SuspendedServerAppeal } from '../features/servers';

export interface ShellState {
  suspendedServer: SuspendedServerAppeal | null;
  /** The live connection has been away longer than a blip. */
  gatewayAway: boolean;
  /** The wait a busy service asked for before the live connection is tried again, while one runs. */
  gatewayWaitMs: number | null;
}

export const shellStore = createStore<ShellState>()(() => ({
  suspendedServer: null,
  gatewayAway: false,
  gatewayWaitMs: null,
}));

export function useShellState<T>(selector: (state: ShellState) => T): T {
  return useStore(shellStore, selector);
}

export const patchShell = (patch: Partial<ShellState>) => shellStore.setState(patch);
