import type { ClientStoreApi, ToastKind } from '../store';

/** Every toast the store shows from now on, in order, as [kind, text]; the store keeps only the last. */
export function recordToasts(store: ClientStoreApi): Array<[ToastKind, string]> {
  const toasts: Array<[ToastKind, string]> = [];
  store.subscribe((next, previous) => {
    if (next.toast && next.toast !== previous.toast) toasts.push([next.toast.kind, next.toast.text]);
  });
  return toasts;
}
