import type { ModalProps } from '../../shell/modalTypes';
import { QuestsDialog } from './QuestsDialog';
import { refreshMe } from '../market';

/** The router's "quests": a reward refreshes the user record. */
export function QuestsModal({ close }: ModalProps) {
  return <QuestsDialog onRefreshMe={refreshMe} onClose={close} />;
}
