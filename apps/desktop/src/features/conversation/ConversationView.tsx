// The conversation column: header, pins, search, the message list in one of two styles, the
// typing line, the reply bar, the composer with its panels, or the welcome card when no
// conversation is open. It never loads messages itself: the shell opens a conversation and the
// store holds what to show.

import Upload from 'lucide-react/icons/upload';
import { useEffect, useState } from 'preact/hooks';
import type { MessageRecord, RecordId } from '../../api/records';
import { Composer, ComposerPanels, ImageStudioHost, composerActions } from '../composer';
import { LiveStreams, RoomActivities } from '../voice';
import { exportConversation } from './conversationActions';
import { useConversationActions, useConversationStore } from './conversationContext';
import { ArrivalAnnouncer } from './ArrivalAnnouncer';
import { ConversationHeader } from './ConversationHeader';
import { wallpaperCycle, type Wallpaper } from './conversationRows';
import { ForwardPanel } from './ForwardPanel';
import { KeptMessageLists } from './KeptMessageLists';
import { PinPanel } from './PinPanel';
import { ReplyBar, TypingLine } from './ReplyBar';
import { SearchBar } from './SearchBar';
import { WelcomeCard } from './WelcomeCard';

export interface ConversationViewProps {
  onStartDmCall(conversationId: RecordId, label: string, video?: boolean): void;
  onToggleCamera(): void;
  onOpenServer(serverId: RecordId): Promise<void> | void;
}

const NO_MESSAGES: MessageRecord[] = [];
/** Up to three tenths of the column each, shrinking first when the column runs out of room. */
const PANEL_AREA = 'flex max-h-[30%] min-h-0 shrink flex-col overflow-y-auto empty:hidden';

function firstImageFile(items: DataTransferItemList | undefined): File | null {
  for (const item of Array.from(items ?? [])) {
    if (item.type.startsWith('image/')) {
      const file = item.getAsFile();
      if (file) return file;
    }
  }
  return null;
}

export function ConversationView({ onStartDmCall, onToggleCamera, onOpenServer }: ConversationViewProps) {
  const conversationActions = useConversationActions();
  const conversationId = useConversationStore((s) => s.activeConversationId);
  const pinPanelOpen = useConversationStore((s) => s.pinPanelOpen);
  const [searchOpen, setSearchOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [wallpaper, setWallpaper] = useState<Wallpaper>(null);
  const [activitiesOpen, setActivitiesOpen] = useState(false);
  const [dropping, setDropping] = useState(false);

  // Inside the store's own update, not after the next render: no frame ever shows the last
  // conversation's pins, polls or reply target under the new one's header.
  useEffect(() => {
    conversationActions.conversationOpened(conversationActions.store.getState().activeConversationId);
    return conversationActions.store.subscribe((state, previous) => {
      if (state.activeConversationId !== previous.activeConversationId) conversationActions.conversationOpened(state.activeConversationId);
    });
  }, [conversationActions]);

  const reactTo = (messageId: RecordId, emoji: string) => {
    const s = conversationActions.store.getState();
    const message = conversationId ? s.messagesByConv[conversationId]?.find((m) => m.id === messageId) : undefined;
    if (conversationId && message) void conversationActions.toggleReaction(conversationId, message, emoji);
  };

  const exportText = () => {
    const s = conversationActions.store.getState();
    if (!conversationId) return;
    if (exportConversation(s.messagesByConv[conversationId] ?? NO_MESSAGES, s.activeChannelName)) {
      s.showToast('success', 'Sohbet geçmişi TXT olarak indirildi.');
    }
  };

  const onPaste = (event: ClipboardEvent) => {
    if (!conversationActions.store.getState().activeConversationId) return;
    const file = firstImageFile(event.clipboardData?.items);
    if (!file) return;
    event.preventDefault();
    conversationActions.store.getState().setStudioFile(file);
  };
  const onDragOver = (event: DragEvent) => {
    event.preventDefault();
    if (conversationActions.store.getState().activeConversationId) setDropping(true);
  };
  const onDragLeave = (event: DragEvent) => {
    if (!(event.currentTarget as HTMLElement).contains(event.relatedTarget as Node | null)) setDropping(false);
  };
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDropping(false);
    const file = event.dataTransfer?.files?.[0];
    if (file) void composerActions.takeFile(file);
  };

  return (
    <main
      data-part="conversation"
      data-conversation-id={conversationId ?? undefined}
      class={`relative flex min-w-0 flex-1 flex-col bg-app ${wallpaper ?? ''}`}
      onPaste={onPaste}
      onDragOver={onDragOver}
      onDragLeave={onDragLeave}
      onDrop={onDrop}
    >
      {conversationId ? <ImageStudioHost conversationId={conversationId} /> : null}
      <ArrivalAnnouncer />
      {dropping ? (
        <div data-part="drop-overlay" class="pointer-events-none absolute inset-3 z-40 flex items-center justify-center rounded-3xl border-2 border-dashed border-accent bg-surface">
          <span class="flex items-center gap-2 text-lg font-bold text-accent-text">
            <Upload size={22} /> Göndermek için dosyayı bırak
          </span>
        </div>
      ) : null}
      <ConversationHeader
        onStartDmCall={onStartDmCall}
        onToggleCamera={onToggleCamera}
        activitiesOpen={activitiesOpen}
        onToggleActivities={() => setActivitiesOpen((open) => !open)}
        onCycleWallpaper={() => setWallpaper(wallpaperCycle)}
        onExport={exportText}
        onToggleSearch={() => {
          setSearchOpen((open) => !open);
          setQuery('');
        }}
      />
      {/* The panels opened from the header and those opened from the composer each share a
          bounded area that scrolls: however many are open, the messages keep a part of the column
          and the composer stays in view. */}
      <div data-part="header-panels" class={PANEL_AREA}>
        {pinPanelOpen && conversationId ? <PinPanel conversationId={conversationId} /> : null}
        {searchOpen ? (
          <SearchBar
            conversationId={conversationId}
            query={query}
            onQuery={setQuery}
            onClose={() => {
              setSearchOpen(false);
              setQuery('');
            }}
          />
        ) : null}
        {activitiesOpen && conversationId ? <RoomActivities roomId={conversationId} onClose={() => setActivitiesOpen(false)} /> : null}
      </div>
      <LiveStreams />
      {conversationId ? (
        <>
          <KeptMessageLists conversationId={conversationId} query={query} />
          <TypingLine conversationId={conversationId} />
          <ReplyBar />
          {/* The composer's panels stand above it but follow it in the page's order, so that Tab
              reaches them after the buttons that open them. */}
          <div class="order-last shrink-0">
            <Composer conversationId={conversationId} />
          </div>
          <div data-part="composer-panels" class={PANEL_AREA}>
            <ComposerPanels conversationId={conversationId} forwardPanel={<ForwardPanel />} onReact={reactTo} />
          </div>
        </>
      ) : (
        <WelcomeCard onOpenServer={onOpenServer} />
      )}
    </main>
  );
}
