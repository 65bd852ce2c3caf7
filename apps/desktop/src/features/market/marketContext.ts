// How the market's components reach its actions: the page's by default, or the ones a test provides.
// The components read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import type { MarketActions } from './marketActions';
import { marketActions } from './pageMarket';

export const MarketActionsContext = createContext<MarketActions>(marketActions);

export const useMarketActions = (): MarketActions => useContext(MarketActionsContext);

/** One narrow part of the market's store; the component re-renders only when that part changes. */
export function useMarketStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useMarketActions().store, selector);
}
