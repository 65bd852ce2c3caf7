// The home view of the sidebar: stories, filters, search and the conversation list.

import Bookmark from 'lucide-react/icons/bookmark';
import MessageSquarePlus from 'lucide-react/icons/message-square-plus';
import Search from 'lucide-react/icons/search';
import Users from 'lucide-react/icons/users';
import { useMemo } from 'preact/hooks';
import { Avatar } from '../attachments';
import { StoriesBar } from '../stories';
import { conversationName, otherMember } from '../../lib/display';
import { useRowsBuiltAhead } from '../../lib/useRowsBuiltAhead';
import type { ShellNavigationControl } from '../../store';
import { EmptyState, IconButton } from '../../ui';
import { visibleConversations } from './conversationList';
import { useSidebarActions, useSidebarStore, useSidebarView } from './sidebarContext';
import type { SidebarFilter } from './sidebarView';

/** Rows built at first: more than the tallest sidebar shows. */
export const FIRST_CONVERSATION_ROWS = 40;
/** Rows added below at a time once the reader nears the end of those built. */
export const LATER_CONVERSATION_ROWS = 40;

const FILTER_BUTTONS: [SidebarFilter, string][] = [
  ['all', 'Tümü'],
  ['unread', 'Okunmamış'],
  ['groups', 'Oyun / Grup'],
];

export function HomeSidebar({ nav }: { nav: ShellNavigationControl }) {
  const sidebarActions = useSidebarActions();
  const { store } = sidebarActions;
  const conversations = useSidebarStore((s) => s.conversations);
  const selfId = useSidebarStore((s) => s.user?.id ?? null);
  const activeId = useSidebarStore((s) => s.activeConversationId);
  const pendingIncoming = useSidebarStore((s) => s.friends.filter((f) => f.status === 'pending' && f.incoming).length);
  const filter = useSidebarView((s) => s.sidebarFilter);
  const search = useSidebarView((s) => s.sidebarSearch);
  const shown = useMemo(() => visibleConversations(conversations, filter, search, selfId), [conversations, filter, search, selfId]);
  // A long list builds only the rows near the view, as the message list does, so a list of twenty
  // thousand conversations costs a screen of rows, not twenty thousand.
  const rows = useRowsBuiltAhead<HTMLUListElement, HTMLLIElement>(`${filter}\n${search}`, shown.length, FIRST_CONVERSATION_ROWS, LATER_CONVERSATION_ROWS);
  const onRowFocus = (event: FocusEvent) => {
    const id = (event.target as HTMLElement).closest<HTMLElement>('[data-conversation-id]')?.dataset.conversationId;
    if (id !== undefined) rows.focused(shown.findIndex((c) => c.id === id));
  };

  return (
    <div class="flex min-h-0 flex-1 flex-col" data-part="home-sidebar">
      {/* The sidebar keeps its width at every zoom: when the heading and the buttons no longer fit on
          one line (at 125 % and above), the buttons move below the whole heading. */}
      <header class="flex min-h-14 shrink-0 flex-wrap items-center justify-between gap-x-1.5 gap-y-1 border-b border-line px-3 py-1.5">
        <h2 id="sidebar-title" class="min-w-0 truncate font-display text-base font-bold text-ink">Sohbetler</h2>
        <div class="ml-auto flex shrink-0 items-center gap-1">
          <IconButton label="Yeni Grup Sohbeti" onClick={() => store.getState().setModal('create-group')}>
            <MessageSquarePlus size={17} />
          </IconButton>
          <button
            type="button"
            data-part="friends-button"
            class="t-smooth relative inline-flex shrink-0 items-center gap-1 whitespace-nowrap rounded-xl bg-accent-soft px-2 py-1.5 text-xs font-semibold text-accent-text hover:brightness-105"
            onClick={() => store.getState().setModal('friends')}
          >
            <Users size={15} />
            Arkadaşlar
            {pendingIncoming > 0 ? (
              <>
                <span data-part="friend-requests-badge" class="rounded-full bg-rose-600 px-1.5 text-[0.625rem] font-bold leading-4 text-white">
                  {pendingIncoming}
                </span>
                {/* The count is read with what it counts. */}
                <span class="sr-only"> arkadaşlık isteği</span>
              </>
            ) : null}
          </button>
        </div>
      </header>
      <StoriesBar refreshLists={nav.refreshLists} />
      <div class="flex items-center gap-0.5 px-2.5 pt-2">
        {/* Four chips share the row: the chosen one's edge takes its pixel out of the padding. */}
        {FILTER_BUTTONS.map(([id, label]) => (
          <button
            key={id}
            type="button"
            aria-pressed={filter === id}
            data-filter={id}
            onClick={() => sidebarActions.patchView({ sidebarFilter: id })}
            class={`t-smooth whitespace-nowrap rounded-lg border p-[calc(0.25rem-1px)] text-[0.65625rem] font-semibold ${filter === id ? 'border-accent bg-accent-soft text-accent-text' : 'border-transparent text-ink-soft hover:bg-hover'}`}
          >
            {label}
          </button>
        ))}
        <button
          type="button"
          title="Kayıtlı Mesajlarım (Kendime Notlar)"
          class="t-smooth ml-auto inline-flex items-center gap-0.5 whitespace-nowrap rounded-lg px-1 py-1 text-[0.65625rem] font-semibold text-ink-soft hover:bg-hover"
          onClick={() => void sidebarActions.openSavedMessages(nav)}
        >
          <Bookmark size={12} />
          Notlarım
        </button>
      </div>
      <div class="px-3 py-2">
        <label class="t-input flex items-center gap-2 rounded-xl px-2.5 py-1.5 focus-within:outline-2 focus-within:outline-solid focus-within:outline-accent">
          <Search size={14} className="shrink-0 text-ink-soft" />
          <input
            type="search"
            data-part="sidebar-search"
            aria-label="Sohbet ara"
            class="min-w-0 flex-1 bg-transparent text-sm text-ink outline-none placeholder:text-ink-soft"
            placeholder="Sohbet ara..."
            value={search}
            onInput={(e) => sidebarActions.patchView({ sidebarSearch: e.currentTarget.value })}
          />
          <button
            type="button"
            class="rounded-md border border-line px-1.5 py-0.5 text-[0.625rem] font-semibold text-ink-soft hover:text-ink"
            onClick={() => store.getState().setModal('command-palette')}
          >
            Ctrl+K
          </button>
        </label>
      </div>
      <ul
        ref={rows.root}
        data-part="conversation-list"
        class="min-h-0 flex-1 space-y-0.5 overflow-y-auto px-2 pb-2"
        onFocusIn={onRowFocus}
      >
        {shown.length === 0 ? (
          <li>
            <EmptyState>
              Henüz sohbet yok. Yukarıdaki <strong>Arkadaşlar</strong> butonundan arkadaşını ekleyip hemen mesajlaşmaya başla!
            </EmptyState>
          </li>
        ) : (
          shown.slice(0, rows.built).map((c) => {
            const name = conversationName(c, selfId);
            const peer = otherMember(c, selfId);
            const active = c.id === activeId;
            return (
              <li key={c.id}>
                <button
                  type="button"
                  data-conversation-id={c.id}
                  aria-current={active ? 'true' : undefined}
                  onClick={() => void nav.openConversation(c.id, name)}
                  class={`t-smooth flex w-full items-center gap-2.5 rounded-xl px-2 py-1.5 text-left ${active ? 'bg-accent-soft' : 'hover:bg-hover'}`}
                >
                  {c.kind === 'group_dm' ? (
                    <span class="flex h-9 w-9 shrink-0 items-center justify-center rounded-full t-accent-gradient text-white">
                      <Users size={16} />
                    </span>
                  ) : (
                    <Avatar name={peer?.display_name || peer?.username || ''} avatarUrl={peer?.avatar_url} presence={peer?.presence} userId={peer?.user_id} size="md" decorative />
                  )}
                  <span class="min-w-0 flex-1">
                    <span class="flex items-center justify-between gap-2">
                      <span class={`truncate text-sm font-semibold ${active ? 'text-accent-text' : 'text-ink'}`}>{name}</span>
                      {c.unread_count > 0 ? (
                        <span class="shrink-0">
                          <span data-part="unread-badge" class="rounded-full bg-rose-600 px-1.5 text-[0.625rem] font-bold leading-4 text-white">
                            {c.unread_count}
                          </span>
                          {/* The count is read with what it counts. */}
                          <span class="sr-only"> okunmamış mesaj</span>
                        </span>
                      ) : null}
                    </span>
                    <span class="block truncate text-xs text-ink-soft">{c.last_message_preview || 'Yeni sohbet'}</span>
                  </span>
                </button>
              </li>
            );
          })
        )}
        {rows.built < shown.length ? <li ref={rows.end} aria-hidden="true" data-part="rows-below" class="h-px" /> : null}
      </ul>
    </div>
  );
}
