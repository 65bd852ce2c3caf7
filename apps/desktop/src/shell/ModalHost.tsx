// The modal router: shows the one dialog the store's modal names, handing it the shell's
// navigation. Every dialog closes itself by setting the modal to none.

import { useCallback, useEffect } from 'preact/hooks';
import { clientStore, useClientStore, type ClientStoreApi, type ShellNavigation } from '../store';
import { recoverFocus } from '../ui';
import { dialogFor, modalKey } from './modalRegistry';

export function ModalHost({ nav }: { nav: ShellNavigation }) {
  const modal = useClientStore((s) => s.modal);
  const close = useCallback(() => clientStore.getState().setModal(null), []);
  useDialogChainOrigin(clientStore);
  const Dialog = dialogFor(modal);
  if (!Dialog) return null;
  // Another dialog, or the same kind of dialog for another subject, starts with fresh state.
  const identity = typeof modal === 'object' && modal !== null ? JSON.stringify(modal) : modalKey(modal);
  return <Dialog key={identity} modal={modal} nav={nav} close={close} />;
}

/**
 * A dialog can replace another (a person's card opened from the friends list), and the control it
 * was opened from leaves with the first: when the last dialog of such a chain closes and the focus
 * has fallen to the page, it goes back to where the first one was opened from.
 */
export function useDialogChainOrigin(store: ClientStoreApi): void {
  useEffect(() => {
    let origin: HTMLElement | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = store.subscribe((state, previous) => {
      if (state.modal === previous.modal) return;
      if (previous.modal === null) {
        const focused = document.activeElement;
        origin = focused instanceof HTMLElement && focused !== document.body ? focused : null;
        return;
      }
      if (state.modal !== null) return;
      const from = origin;
      origin = null;
      clearTimeout(timer);
      // The closing dialog hands the focus back itself a moment after it leaves; this only places a
      // focus that had nowhere to go.
      timer = setTimeout(() => recoverFocus(() => from));
    });
    return () => {
      unsubscribe();
      clearTimeout(timer);
    };
  }, [store]);
}
