// Quick search (Ctrl/Cmd+K): actions, conversations, servers and the open server's channels, driven
// by the keyboard.

import Gamepad2 from 'lucide-react/icons/gamepad-2';
import Hash from 'lucide-react/icons/hash';
import MessageSquare from 'lucide-react/icons/message-square';
import Search from 'lucide-react/icons/search';
import Settings from 'lucide-react/icons/settings';
import UserPlus from 'lucide-react/icons/user-plus';
import Volume2 from 'lucide-react/icons/volume-2';
import X from 'lucide-react/icons/x';
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useRowsBuiltAhead } from '../../lib/useRowsBuiltAhead';
import { whenUntouched } from '../../lib/whenUntouched';
import type { ModalProps } from '../../store';
import { Dialog, LAYERS } from '../../ui';
import { focusComposer } from '../composer';
import { filterEntries, paletteEntries, type PaletteAction, type PaletteEntry, type PaletteIcon } from './paletteEntries';
import { useSidebarActions, useSidebarStore } from './sidebarContext';

/** Entries built at first: more than the list shows. */
export const FIRST_PALETTE_ROWS = 40;
/** Entries added below at a time once the reader or the arrows near the end of those built. */
export const LATER_PALETTE_ROWS = 40;

const ICONS: Record<PaletteIcon, { icon: ComponentChildren; tone: string }> = {
  dm: { icon: <MessageSquare size={16} />, tone: 'text-sky-700 twilight:text-sky-300' },
  voice: { icon: <Volume2 size={16} />, tone: 'text-live' },
  game: { icon: <Gamepad2 size={16} />, tone: 'text-live' },
  settings: { icon: <Settings size={16} />, tone: 'text-ink-muted' },
  friends: { icon: <UserPlus size={16} />, tone: 'text-accent-text' },
  channel: { icon: <Hash size={16} />, tone: 'text-ink-soft' },
};

export function CommandPalette({ nav, close }: ModalProps) {
  const { store } = useSidebarActions();
  const selfId = useSidebarStore((s) => s.user?.id ?? null);
  const gameMode = useSidebarStore((s) => s.gameMode);
  const conversations = useSidebarStore((s) => s.conversations);
  const servers = useSidebarStore((s) => s.servers);
  const serverDetail = useSidebarStore((s) => s.activeServerDetail);
  const [query, setQuery] = useState('');
  const [index, setIndex] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  // A conversation chosen here is one to write in: its composer takes the focus once the palette is gone.
  const chosenConversation = useRef(false);
  // Set by the arrow keys: the entry they select is scrolled into the list's view. A selection that
  // follows the pointer is in view already, and scrolling under the pointer would move it on.
  const keyed = useRef(false);

  const entries = useMemo(
    () => paletteEntries({ selfId, gameMode, conversations, servers, serverDetail }),
    [selfId, gameMode, conversations, servers, serverDetail],
  );
  const shown = useMemo(() => filterEntries(entries, query), [entries, query]);
  // Thousands of conversations build the entries near the list's view, as the conversation list
  // does: all of them at once held the page for a second when the palette opened, and again at
  // every arrow or pointer move, which draws the list anew.
  const rows = useRowsBuiltAhead<HTMLUListElement, HTMLLIElement>(query, shown.length, FIRST_PALETTE_ROWS, LATER_PALETTE_ROWS);

  // Before the frame is drawn, so the selection is never shown outside the list.
  useLayoutEffect(() => {
    if (!keyed.current) return;
    keyed.current = false;
    rows.root.current?.querySelector('[aria-selected="true"]')?.scrollIntoView?.({ block: 'nearest' });
  }, [index, rows.root]);

  const run = (action: PaletteAction) => {
    const state = store.getState();
    switch (action.kind) {
      case 'toggle-game-mode':
        void nav.toggleGameMode();
        close();
        return;
      case 'modal':
        // Another dialog takes the palette's place.
        state.setModal(action.modal);
        return;
      case 'conversation':
        chosenConversation.current = true;
        if (action.fromHome) state.setActiveServer(null, null);
        void nav.openConversation(action.conversationId, action.label);
        close();
        return;
      case 'server':
        // The server opens its first channel a moment later: its composer is where the user goes on.
        whenUntouched(nav.openServer(action.serverId), focusComposer);
        close();
        return;
      case 'voice':
        void nav.joinVoiceChannel(action.channelId, action.name);
        close();
        return;
    }
  };

  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      keyed.current = true;
      const next = Math.min(shown.length - 1, index + 1);
      rows.focused(next);
      setIndex(next);
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      keyed.current = true;
      setIndex((i) => Math.max(0, i - 1));
    } else if (event.key === 'Enter') {
      const entry: PaletteEntry | undefined = shown[index];
      if (entry) {
        event.preventDefault();
        run(entry.action);
      }
    }
  };

  return (
    <Dialog name="command-palette" title="Hızlı Arama" onClose={close} layer={LAYERS.palette} placement="top" width="lg" bare initialFocus={() => input.current} afterClose={() => chosenConversation.current && focusComposer()} cardClass="max-w-[36rem]">
      <div onKeyDown={onKey} class="flex flex-col">
        <div class="flex items-center gap-2.5 rounded-t-2xl border-b border-line px-4 py-3 focus-within:outline-2 focus-within:outline-solid focus-within:outline-accent focus-within:-outline-offset-2">
          <Search size={18} className="shrink-0 text-ink-soft" />
          <input
            ref={input}
            data-part="palette-query"
            role="combobox"
            aria-label="Sohbet, kanal, ses odası veya ayar ara"
            aria-expanded="true"
            aria-controls="palette-list"
            aria-autocomplete="list"
            aria-activedescendant={shown[index] ? `palette-entry-${shown[index].id}` : undefined}
            class="min-w-0 flex-1 bg-transparent text-sm text-ink outline-none placeholder:text-ink-soft"
            placeholder="Sohbet, kanal, ses odası veya ayar ara..."
            value={query}
            onInput={(e) => {
              setQuery(e.currentTarget.value);
              setIndex(0);
            }}
          />
          <button type="button" aria-label="Kapat" class="rounded-lg p-1 text-ink-soft hover:bg-hover hover:text-ink" onClick={close}>
            <X size={16} />
          </button>
        </div>
        {/* The focus stays in the query; the arrows move the selection, which the query names as its
            active option. An option is the clickable row itself, so it holds no control of its own. */}
        <ul ref={rows.root} id="palette-list" data-part="palette-list" role="listbox" aria-label="Sonuçlar" class="max-h-80 overflow-y-auto p-2">
          {shown.length === 0 ? (
            <li role="presentation" class="px-3 py-6 text-center text-sm text-ink-soft">Sonuç bulunamadı.</li>
          ) : (
            shown.slice(0, rows.built).map((entry, i) => {
              const { icon, tone } = ICONS[entry.icon];
              const selected = i === index;
              return (
                <li
                  key={entry.id}
                  id={`palette-entry-${entry.id}`}
                  role="option"
                  aria-selected={selected}
                  aria-posinset={i + 1}
                  aria-setsize={shown.length}
                  data-entry-id={entry.id}
                  onMouseMove={() => setIndex(i)}
                  onClick={() => run(entry.action)}
                  class={`flex w-full cursor-pointer items-center gap-3 rounded-xl border px-[calc(0.75rem-1px)] py-[calc(0.5rem-1px)] text-left ${selected ? 'border-accent bg-accent-soft' : 'border-transparent'}`}
                >
                  <span class={`shrink-0 ${tone}`}>{icon}</span>
                  <span class="min-w-0 flex-1">
                    <span class="block truncate text-sm font-semibold text-ink">{entry.label}</span>
                    <span class="block truncate text-[0.6875rem] text-ink-soft">{entry.group}</span>
                  </span>
                  <span class="shrink-0 text-[0.6875rem] font-semibold text-ink-soft">{entry.hint}</span>
                </li>
              );
            })
          )}
          {rows.built < shown.length ? <li ref={rows.end} role="presentation" aria-hidden="true" data-part="rows-below" class="h-px" /> : null}
        </ul>
      </div>
    </Dialog>
  );
}
