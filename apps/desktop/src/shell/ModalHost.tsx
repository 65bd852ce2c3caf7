// The modal router: shows the one dialog the store's modal names, handing it the shell's
// navigation. Every dialog closes itself by setting the modal to none.

import { useCallback } from 'preact/hooks';
import { clientStore, useClientStore, type ShellNavigation } from '../store';
import { dialogFor, modalKey } from './modalRegistry';

export function ModalHost({ nav }: { nav: ShellNavigation }) {
  const modal = useClientStore((s) => s.modal);
  const close = useCallback(() => clientStore.getState().setModal(null), []);
  const Dialog = dialogFor(modal);
  if (!Dialog) return null;
  // Another dialog, or the same kind of dialog for another subject, starts with fresh state.
  const identity = typeof modal === 'object' && modal !== null ? JSON.stringify(modal) : modalKey(modal);
  return <Dialog key={identity} modal={modal} nav={nav} close={close} />;
}
