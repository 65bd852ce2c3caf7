import { useStore } from 'zustand';
import { clientStore } from './clientStore';
import type { ClientState } from './storeTypes';

/** Subscribes a component to one narrow part of the store; it re-renders only when that part changes. */
export function useClientStore<T>(selector: (state: ClientState) => T): T {
  return useStore(clientStore, selector);
}
