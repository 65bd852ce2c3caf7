// The one toast of the page, drawn over every screen but the splash. Each new toast replaces the
// one shown and gets its own 4 s. It sits in the bottom-right corner, raised above the composer's
// row so that the send button stays free; dialogs keep their close button at their top, far from it.

import { useEffect } from 'preact/hooks';
import { clientStore, useClientStore } from '../store';

export const TOAST_DURATION_MS = 4_000;

const KIND_CLASSES: Record<string, string> = {
  error: 'bg-rose-600 text-white',
  success: 'bg-emerald-700 text-white',
};

export function Toast() {
  const toast = useClientStore((state) => state.toast);

  useEffect(() => {
    if (!toast) return undefined;
    const timer = setTimeout(() => clientStore.getState().clearToast(), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, [toast]);

  if (!toast) return null;
  const kindClass = KIND_CLASSES[toast.kind];
  return (
    <div
      role={toast.kind === 'error' ? 'alert' : 'status'}
      data-part="toast"
      data-kind={toast.kind}
      class={`t-animate-enter fixed bottom-20 right-5 z-[85] max-w-sm rounded-xl px-4 py-3 text-sm font-medium shadow-lg ${kindClass ?? 't-float'}`}
    >
      {toast.text}
    </div>
  );
}
