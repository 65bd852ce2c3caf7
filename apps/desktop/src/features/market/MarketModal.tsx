import { useCallback } from 'react';
import type { ModalProps } from '../../store';
import { MarketDialog } from './MarketDialog';
import { marketActions } from './pageMarket';

/** The router's "market": a purchase refreshes the user record and then the shell's lists. */
export function MarketModal({ nav, close }: ModalProps) {
  const onRefreshMe = useCallback(async () => {
    await marketActions.refreshMe();
    await nav.refreshLists();
  }, [nav]);
  return <MarketDialog onRefreshMe={onRefreshMe} onClose={close} />;
}
