// The notice card in the top-right corner: a message from elsewhere, a friend event, a gift, an
// announcement. Each new notice replaces the one shown and goes 6 s after it came, unless the focus
// is in it or the pointer on it: someone who reached "Görüntüle" by keyboard, or reads it under the
// pointer, must not see it vanish; it goes its full time after they left.

import Bell from 'lucide-react/icons/bell';
import X from 'lucide-react/icons/x';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { clientStore, useClientStore, type ShellNotice, type ShellNavigationControl } from '../store';
import { focusFirst, LAYERS, recoverFocus, useDialogOpen } from '../ui';
import { usePointerHeld } from './usePointerHeld';

export const NOTICE_DURATION_MS = 6_000;

export function NoticeCard({ nav }: { nav: ShellNavigationControl }) {
  const notice = useClientStore((s) => s.notice);
  // The top-right corner is where a dialog keeps its close button (and a picture viewer its own):
  // while one is open, the card steps aside to the bottom-left corner, clear of both the dialog's
  // head and the toast.
  const dialogOpen = useDialogOpen();
  const focus = useFocusKept(notice !== null);
  const pointer = usePointerHeld(notice !== null);

  useEffect(() => {
    if (!notice || focus.held || pointer.held) return undefined;
    const timer = setTimeout(() => {
      if (clientStore.getState().notice === notice) clientStore.getState().setNotice(null);
    }, NOTICE_DURATION_MS);
    return () => clearTimeout(timer);
  }, [notice, focus.held, pointer.held]);

  // The region is in the page before any notice: a region inserted together with its words is
  // often not read at all.
  if (!notice) return <div aria-live="polite" data-part="notice-region" />;
  const view = (shown: ShellNotice) => {
    // Out of the card first: a dialog opened from it gives the focus back to where it then was.
    focus.leave(composerBox);
    const state = clientStore.getState();
    if (shown.openFriendsModal) state.setModal('friends');
    else if (shown.conversationId) {
      nav.goHome();
      void nav.openConversation(shown.conversationId, shown.title);
    }
    clientStore.getState().setNotice(null);
  };
  return (
    <div aria-live="polite" data-part="notice-region">
      <div
        ref={focus.ref}
        onFocusIn={focus.onFocusIn}
        onFocusOut={focus.onFocusOut}
        onMouseEnter={pointer.onMouseEnter}
        onMouseLeave={pointer.onMouseLeave}
        data-part="notice"
        data-notice-id={notice.id}
        data-place={dialogOpen ? 'aside' : 'corner'}
        class={`t-float t-animate-enter fixed flex w-80 items-start gap-3 rounded-2xl p-3 ${dialogOpen ? 'bottom-5 left-5' : 'right-4 top-4'}`}
        style={{ zIndex: LAYERS.notice }}
      >
        <span class="t-btn-primary flex h-9 w-9 shrink-0 items-center justify-center rounded-xl">
          <Bell size={17} />
        </span>
        <div class="min-w-0 flex-1">
          <p class="truncate text-sm font-bold text-ink">{notice.title}</p>
          <p class="line-clamp-2 text-xs text-ink-muted">{notice.body}</p>
          {notice.openFriendsModal || notice.conversationId ? (
            <button type="button" class="mt-1 text-xs font-semibold text-accent-text hover:underline" onClick={() => view(notice)}>
              Görüntüle →
            </button>
          ) : null}
        </div>
        <button
          type="button"
          aria-label="Kapat"
          class="rounded-lg p-1 text-ink-soft hover:bg-hover hover:text-ink"
          onClick={() => {
            focus.leave();
            clientStore.getState().setNotice(null);
          }}
        >
          <X size={15} />
        </button>
      </div>
    </div>
  );
}

const composerBox = () => document.querySelector<HTMLElement>('[data-part="conversation"] [data-part="composer-input"]');

/**
 * Holds the card while the focus is in it, and when the card goes holding the focus, hands the focus
 * to the control it came from, else the composer, not to the page.
 */
function useFocusKept(shown: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  const [held, setHeld] = useState(false);
  const cameFrom = useRef<HTMLElement | null>(null);
  const inside = useRef(false);

  useLayoutEffect(() => {
    if (!shown) return undefined;
    const card = ref.current;
    return () => {
      // By now the card may have left the page, taking the focus with it.
      const active = document.activeElement;
      const lost = !active || active === document.body || !!card?.contains(active);
      if (!inside.current || !lost) return;
      const from = cameFrom.current;
      const targets = [() => from, composerBox];
      inside.current = false;
      cameFrom.current = null;
      setHeld(false);
      queueMicrotask(() => recoverFocus(...targets));
    };
  }, [shown]);

  return {
    ref,
    held,
    /** Moves the focus out of the card now: to `first`, else where it came from, else the composer. */
    leave(first?: () => HTMLElement | null) {
      const from = cameFrom.current;
      focusFirst([first, () => from, composerBox], (element) => !ref.current?.contains(element));
    },
    onFocusIn(event: FocusEvent) {
      const from = event.relatedTarget;
      if (from instanceof HTMLElement && !ref.current?.contains(from)) cameFrom.current = from;
      inside.current = true;
      setHeld(true);
    },
    onFocusOut(event: FocusEvent) {
      const to = event.relatedTarget;
      if (to instanceof Node && ref.current?.contains(to)) return;
      setHeld(false);
      // The engine blurs a control as the card leaves the page under it, before the cleanup above
      // runs: only a focus that really went elsewhere counts as gone.
      queueMicrotask(() => {
        if (!ref.current?.contains(document.activeElement)) inside.current = false;
      });
    },
  };
}
