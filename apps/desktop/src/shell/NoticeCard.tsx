// The notice card in the top-right corner: a message from elsewhere, a friend event, a gift, an
// announcement. Each new notice replaces the one shown and goes 6 s after it came.

import Bell from 'lucide-react/icons/bell';
import X from 'lucide-react/icons/x';
import { useEffect } from 'preact/hooks';
import { clientStore, useClientStore, type ShellNotice, type ShellNavigationControl } from '../store';
import { LAYERS, useDialogOpen } from '../ui';

export const NOTICE_DURATION_MS = 6_000;

export function NoticeCard({ nav }: { nav: ShellNavigationControl }) {
  const notice = useClientStore((s) => s.notice);
  // The top-right corner is where a dialog keeps its close button (and a picture viewer its own):
  // while one is open, the card steps aside to the bottom-left corner, clear of both the dialog's
  // head and the toast.
  const dialogOpen = useDialogOpen();

  useEffect(() => {
    if (!notice) return undefined;
    const timer = setTimeout(() => {
      if (clientStore.getState().notice === notice) clientStore.getState().setNotice(null);
    }, NOTICE_DURATION_MS);
    return () => clearTimeout(timer);
  }, [notice]);

  if (!notice) return null;
  const view = (shown: ShellNotice) => {
    const state = clientStore.getState();
    if (shown.openFriendsModal) state.setModal('friends');
    else if (shown.conversationId) {
      nav.goHome();
      void nav.openConversation(shown.conversationId, shown.title);
    }
    clientStore.getState().setNotice(null);
  };
  return (
    <div
      role="status"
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
      <button type="button" aria-label="Kapat" class="rounded-lg p-1 text-ink-soft hover:bg-hover hover:text-ink" onClick={() => clientStore.getState().setNotice(null)}>
        <X size={15} />
      </button>
    </div>
  );
}
