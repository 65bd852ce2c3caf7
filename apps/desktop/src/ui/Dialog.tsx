import type { ComponentChildren } from 'preact';
import { useId, useLayoutEffect, useRef } from 'preact/hooks';
import { createFocusTrap, type FocusTrap } from 'focus-trap';
import X from 'lucide-react/icons/x';
import { focusReturnEnded, focusReturnStarted, openDialog } from './dialogStack';
import { focusIsLost, nearestControl, placeOf } from './lostFocus';
import { OverlayLayer } from './OverlayLayer';

/** Stacking layers of the interface, lowest first; a dialog names the one it lives in. */
export const LAYERS = {
  modal: 50,
  palette: 70,
  lightbox: 80,
  toast: 85,
  notice: 90,
  viewOnce: 90,
  linkShield: 95,
  outgoingCall: 95,
  suspendedAppeal: 95,
  updateBanner: 98,
  incomingCall: 100,
} as const;

const WIDTHS = { sm: 'max-w-sm', md: 'max-w-lg', lg: 'max-w-2xl', xl: 'max-w-4xl' } as const;

const BACKDROPS = {
  card: 'bg-slate-950/55 p-4 backdrop-blur-sm',
  plain: 'bg-slate-950/55 p-4 backdrop-blur-sm',
  viewer: 'bg-black/80 backdrop-blur-sm',
} as const;

export interface DialogProps {
  /** Shown in the head and read as the dialog's name. */
  title: ComponentChildren;
  onClose: () => void;
  /** z-index, one of `LAYERS`; dialogs of the modal router use 50. */
  layer?: number;
  width?: keyof typeof WIDTHS;
  /** A click on the dimmed backdrop closes the dialog unless this is false. */
  closeOnBackdrop?: boolean;
  /**
   * Escape closes the dialog unless this is false. The topmost dialog takes every Escape the page
   * did not handle otherwise, wherever the focus is; one that may not close keeps it from those below.
   */
  closeOnEscape?: boolean;
  /** Element to focus first; by default the first focusable element inside. */
  initialFocus?: () => HTMLElement | null;
  /** Where the card sits: centred, or near the top (the palette). */
  placement?: 'center' | 'top';
  /**
   * "card": the page's floating surface with a head. "plain": no surface, the card's classes draw
   * it. "viewer": media over a dark backdrop, with a round close button in the window's corner.
   */
  look?: keyof typeof BACKDROPS;
  /** Classes for the backdrop in place of the look's own tint. */
  backdropClass?: string;
  /** Extra classes for the card. */
  cardClass?: string;
  /** Hide the standard head (title and close button) for dialogs that draw their own. */
  bare?: boolean;
  /** "alertdialog" for a dialog that asks for an answer now, such as a call ringing. */
  role?: 'dialog' | 'alertdialog';
  /**
   * Drawn in the page's overlay layer instead of where it is rendered: for overlays opened from
   * inside a list row or a scrolling column, whose containment must not reach the dialog.
   */
  portal?: boolean;
  /**
   * Runs once the dialog has closed and the focus went back to where it was: to move it on to what a
   * choice in the dialog opened (the composer of a conversation chosen in the palette).
   */
  afterClose?: () => void;
  /** `data-modal` value, so tests and styles can find the dialog. */
  name?: string;
  children: ComponentChildren;
}

/**
 * A modal dialog: the focus stays inside while it is open and returns to where it was when it
 * closes; Escape and the backdrop close it; screen readers hear its name.
 */
export function Dialog({
  title,
  onClose,
  layer = LAYERS.modal,
  width = 'md',
  closeOnBackdrop = true,
  closeOnEscape = true,
  initialFocus,
  placement = 'center',
  look = 'card',
  backdropClass,
  cardClass = '',
  bare = false,
  role = 'dialog',
  portal = false,
  afterClose,
  name,
  children,
}: DialogProps) {
  const card = useRef<HTMLDivElement>(null);
  const titleId = useId();
  // The latest handlers, read when an event comes, so the trap is made once per opening.
  const latest = useRef({ onClose, closeOnEscape, initialFocus, afterClose });
  latest.current = { onClose, closeOnEscape, initialFocus, afterClose };

  // Both start as the dialog enters the page, not a frame later: an Escape or a Tab pressed the
  // moment it shows already belongs to it.
  useLayoutEffect(
    () =>
      openDialog(layer, () => {
        if (latest.current.closeOnEscape) latest.current.onClose();
      }),
    [layer],
  );

  useLayoutEffect(() => {
    const element = card.current;
    if (!element) return undefined;
    let trap: FocusTrap | null = null;
    // Where the focus was last inside the card. The trap asks for its first control again when the
    // focused one goes away (a button replaced by its result, a row handled): the focus then goes to
    // what lay nearest it, so the user goes on from the same row, not from the top of the dialog.
    let place: Element[] = [];
    let opened = false;
    const remember = (event: FocusEvent) => {
      if (event.target instanceof Element) place = placeOf(event.target);
    };
    element.addEventListener('focusin', remember);
    try {
      trap = createFocusTrap(element, {
        initialFocus: () => {
          const near = opened && focusIsLost() ? nearestControl(place, element) : undefined;
          opened = true;
          return near ?? latest.current.initialFocus?.() ?? undefined;
        },
        fallbackFocus: element,
        escapeDeactivates: false,
        allowOutsideClick: true,
        returnFocusOnDeactivate: true,
        // The focus goes back a moment after the trap is gone; labels that follow the keyboard's
        // focus learn that this arrival is the dialog's doing.
        onDeactivate: focusReturnStarted,
        onPostDeactivate: () => {
          latest.current.afterClose?.();
          focusReturnEnded();
        },
        // Layout-free environments (and hidden-until-hover buttons) must not count as "no tabbable node".
        tabbableOptions: { displayCheck: 'none' },
      });
      trap.activate();
    } catch {
      // A trap that cannot start leaves an ordinary, still closable dialog.
    }
    return () => {
      element.removeEventListener('focusin', remember);
      trap?.deactivate();
    };
  }, []);

  const surface = look === 'card';
  const cardClasses = surface
    ? `t-float t-animate-enter flex max-h-[88vh] w-full flex-col overflow-hidden rounded-2xl ${WIDTHS[width]}`
    : look === 'viewer'
      ? 'flex max-h-full max-w-full flex-col items-center'
      : `flex w-full flex-col ${WIDTHS[width]}`;
  const dialog = (
    <div
      class={`fixed inset-0 flex justify-center ${backdropClass ?? BACKDROPS[look]} ${placement === 'top' ? 'items-start pt-[13vh]' : 'items-center'}`}
      style={{ zIndex: layer }}
      data-part="dialog-backdrop"
      onClick={(event) => {
        if (closeOnBackdrop && event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={card}
        role={role}
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        data-modal={name}
        class={`${cardClasses} outline-none ${cardClass}`}
      >
        {bare || look === 'viewer' ? (
          <span id={titleId} class="sr-only">
            {title}
          </span>
        ) : (
          <header class="flex items-center justify-between gap-3 border-b border-line px-5 py-3.5">
            <h2 id={titleId} class="font-display text-base font-bold text-ink">
              {title}
            </h2>
            <button
              type="button"
              aria-label="Kapat"
              class="t-smooth rounded-lg p-1.5 text-ink-soft hover:bg-hover hover:text-ink"
              onClick={onClose}
            >
              <X size={18} />
            </button>
          </header>
        )}
        {look === 'viewer' ? (
          <button
            type="button"
            aria-label="Kapat"
            data-part="dialog-close"
            class="fixed right-5 top-5 rounded-full bg-white/10 p-2 text-white hover:bg-white/20"
            onClick={onClose}
          >
            <X size={20} />
          </button>
        ) : null}
        {surface ? (
          <div class={bare ? 'flex min-h-0 flex-1 flex-col' : 'min-h-0 flex-1 overflow-y-auto px-5 py-4'}>{children}</div>
        ) : (
          children
        )}
      </div>
    </div>
  );
  return portal ? <OverlayLayer>{dialog}</OverlayLayer> : dialog;
}
