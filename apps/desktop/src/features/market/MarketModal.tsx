import { useCallback } from 'preact/hooks';
import type { ModalProps } from '../../store';
import { MarketDialog } from './MarketDialog';
import { useMarketActions } from './marketContext';

/** The router's "market": a purchase refreshes the user record and then the shell's lists. */
export function MarketModal({ nav, close }: ModalProps) {
  const { refreshMe } = useMarketActions();
  const onRefreshMe = useCallback(async () => {
    await refreshMe();
    await nav.refreshLists();
  }, [refreshMe, nav]);
  return <MarketDialog onRefreshMe={onRefreshMe} onClose={close} />;
}
