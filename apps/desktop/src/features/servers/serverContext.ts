// How the server dialogs reach their actions: the page's by default, or the ones a test provides.
// The dialogs read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import { serverActions } from './pageServers';
import type { ServerActions } from './serverActions';

export const ServerActionsContext = createContext<ServerActions>(serverActions);

export const useServerActions = (): ServerActions => useContext(ServerActionsContext);

/** One narrow part of the server dialogs' store; the component re-renders only when that part changes. */
export function useServerStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useServerActions().store, selector);
}
