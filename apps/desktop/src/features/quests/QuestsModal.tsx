import type { ModalProps } from '../../store';
import { QuestsDialog } from './QuestsDialog';
import { marketActions } from '../market';

/** The router's "quests": a reward refreshes the user record. */
export function QuestsModal({ close }: ModalProps) {
  return <QuestsDialog onRefreshMe={marketActions.refreshMe} onClose={close} />;
}
