// The one toast of the page, drawn over every screen but the splash. Each new toast replaces the
// one shown and gets its own 4 s. It sits in the bottom-right corner, raised above the composer's
// row so that the send button stays free; dialogs keep their close button at their top, far from it.
// Under the pointer it stays: someone reading it slowly keeps it, and it goes its full time after.

import { useEffect, useRef } from 'preact/hooks';
import { clientStore, useClientStore } from '../store';
import { usePointerHeld } from './usePointerHeld';

export const TOAST_DURATION_MS = 4_000;

const KIND_CLASSES: Record<string, string> = {
  error: 'bg-rose-600 text-white',
  success: 'bg-emerald-700 text-white',
};

export function Toast() {
  const toast = useClientStore((state) => state.toast);
  const pointer = usePointerHeld(toast !== null);

  useEffect(() => {
    if (!toast || pointer.held) return undefined;
    const timer = setTimeout(() => clientStore.getState().clearToast(), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, [toast, pointer.held]);

  // Both live regions are in the page before any toast: a region inserted together with its words
  // is often not read at all. Errors interrupt, the rest waits for a pause. Each toast is a new node
  // in its region, so the same words raised twice are read twice.
  const raised = useRef({ toast, count: 0 });
  if (raised.current.toast !== toast) raised.current = { toast, count: raised.current.count + 1 };
  const kindClass = toast ? KIND_CLASSES[toast.kind] : undefined;
  const card = toast ? (
    <div
      key={raised.current.count}
      data-part="toast"
      data-kind={toast.kind}
      onMouseEnter={pointer.onMouseEnter}
      onMouseLeave={pointer.onMouseLeave}
      class={`t-animate-enter fixed bottom-20 right-5 z-[85] max-w-sm rounded-xl px-4 py-3 text-sm font-medium shadow-lg ${kindClass ?? 't-float'}`}
    >
      {toast.text}
    </div>
  ) : null;
  return (
    <>
      <div aria-live="polite" data-part="toast-region">
        {toast && toast.kind !== 'error' ? card : null}
      </div>
      <div aria-live="assertive" data-part="toast-alert-region">
        {toast?.kind === 'error' ? card : null}
      </div>
    </>
  );
}
