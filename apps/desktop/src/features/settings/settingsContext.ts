// How the dialog's tabs reach the settings actions: the page's by default, or the ones a test hands
// to the dialog. The tabs read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import { settingsActions } from './pageSettings';
import type { SettingsActions } from './settingsActions';

export const SettingsActionsContext = createContext<SettingsActions>(settingsActions);

export const useSettingsActions = (): SettingsActions => useContext(SettingsActionsContext);

/** One narrow part of the settings' store; the component re-renders only when that part changes. */
export function useSettingsStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useSettingsActions().store, selector);
}
