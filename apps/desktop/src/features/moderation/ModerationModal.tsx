import type { ModalProps } from '../../store';
import { ModerationConsole } from './ModerationConsole';

/** The router's "moderation": opened from the rail for moderators and admins. */
export function ModerationModal({ close }: ModalProps) {
  return <ModerationConsole onClose={close} />;
}
