// The right panel: the members of the open server or conversation, and the media and links shared
// in the open conversation. Shown only on windows at least 1280 px wide.

import ExternalLink from 'lucide-react/icons/external-link';
import Gamepad2 from 'lucide-react/icons/gamepad-2';
import ImageIcon from 'lucide-react/icons/image';
import MessageSquare from 'lucide-react/icons/message-square';
import Users from 'lucide-react/icons/users';
import { useState } from 'preact/hooks';
import { useRowsBuiltAhead } from '../../lib/useRowsBuiltAhead';
import { whenUntouched } from '../../lib/whenUntouched';
import { AttachmentView, Avatar } from '../attachments';
import { focusComposer } from '../composer';
import { ShieldedLink } from '../conversation';
import { memberStatusLine, panelMembers, sharedLinks, SHOWN_MEDIA, type PanelMember } from '../people';
import type { ShellNavigationControl } from '../../store';
import { EmptyState, itemName, TabPanel, Tabs } from '../../ui';
import { useSidebarActions, useSidebarStore } from './sidebarContext';

type PanelTab = 'members' | 'gallery';
const TABS = [
  { id: 'members', label: 'Katılımcılar', icon: <Users size={13} /> },
  { id: 'gallery', label: 'Medya', icon: <ImageIcon size={13} /> },
] as const;
const NO_MESSAGES: never[] = [];
/** Member rows built at first: more than the tallest panel shows. */
export const FIRST_MEMBER_ROWS = 40;
/** Member rows added below at a time once the reader nears the end of those built. */
export const LATER_MEMBER_ROWS = 40;

export function RightPanel({ nav }: { nav: ShellNavigationControl }) {
  const [tab, setTab] = useState<PanelTab>('members');
  return (
    <aside data-part="right-panel" aria-label="Sağ panel" class="hidden h-full w-64 shrink-0 flex-col border-l border-line bg-sidebar [[data-wide=true]_&]:flex">
      <header class="flex h-[60px] shrink-0 items-center border-b border-line px-3">
        <Tabs tabs={TABS} value={tab} onChange={setTab} label="Sağ panel" idBase="right-panel" />
      </header>
      <TabPanel idBase="right-panel" value={tab} class="min-h-0 flex-1 overflow-y-auto px-2 py-3">
        {tab === 'members' ? <MembersTab nav={nav} /> : <MediaTab />}
      </TabPanel>
    </aside>
  );
}

function MembersTab({ nav }: { nav: ShellNavigationControl }) {
  const detail = useSidebarStore((s) => s.activeServerDetail);
  const serverId = useSidebarStore((s) => s.activeServerId);
  const conversationId = useSidebarStore((s) => s.activeConversationId);
  const conversations = useSidebarStore((s) => s.conversations);
  const ownId = useSidebarStore((s) => s.user?.id ?? null);
  const ownInGame = useSidebarStore((s) => Boolean(s.user && s.cosmeticsByUser[s.user.id]?.game_activity));
  const members = panelMembers(detail, serverId, conversationId, conversations, ownId === null ? null : { id: ownId, presence: ownInGame ? 'in_game' : 'online' });
  const active = members.filter((m) => m.presence !== 'offline');
  const others = members.filter((m) => m.presence === 'offline');
  // A server of ten thousand members builds the rows near the view, the active ones first and then
  // the others, as the conversation list does: every row is a few store subscriptions, so all of
  // them at once held the page for seconds and slowed every later change of the store.
  const rows = useRowsBuiltAhead<HTMLElement, HTMLDivElement>(`${serverId ?? ''}\n${conversationId ?? ''}`, members.length, FIRST_MEMBER_ROWS, LATER_MEMBER_ROWS);
  if (members.length === 0) return <EmptyState>Katılımcıları görmek için bir sohbet seçin.</EmptyState>;
  const onRowFocus = (event: FocusEvent) => {
    const id = (event.target as HTMLElement).closest<HTMLElement>('[data-member-id]')?.dataset.memberId;
    const at = active.findIndex((m) => m.id === id);
    rows.focused(at >= 0 ? at : active.length + others.findIndex((m) => m.id === id));
  };
  return (
    <div data-part="members" class="flex flex-col gap-3" onFocusIn={onRowFocus}>
      {active.length > 0 ? <MemberGroup title="Aktif Oyuncular" dot members={active} built={rows.built} nav={nav} /> : null}
      {others.length > 0 ? <MemberGroup title="Diğer Üyeler" members={others} built={Math.max(0, rows.built - active.length)} nav={nav} dimmed /> : null}
      {rows.built < members.length ? <div ref={rows.end} aria-hidden="true" data-part="rows-below" class="h-px" /> : null}
    </div>
  );
}

function MemberGroup({ title, members, built, nav, dot = false, dimmed = false }: { title: string; members: PanelMember[]; built: number; nav: ShellNavigationControl; dot?: boolean; dimmed?: boolean }) {
  return (
    // The offline group is dimmed in its pictures only: its words, faded as well, would drop below
    // a readable contrast on the panel.
    <section data-dimmed={dimmed || undefined}>
      <h2 class="flex items-center gap-1.5 px-2 pb-1 text-[0.6875rem] font-bold uppercase tracking-wider text-ink-soft">
        {dot ? <span class="h-1.5 w-1.5 rounded-full bg-emerald-500" /> : null}
        {title} — {members.length}
      </h2>
      <ul class="space-y-0.5">
        {members.slice(0, built).map((m) => (
          <MemberRow key={m.id} member={m} nav={nav} dimmed={dimmed} />
        ))}
      </ul>
    </section>
  );
}

function MemberRow({ member, nav, dimmed }: { member: PanelMember; nav: ShellNavigationControl; dimmed: boolean }) {
  const { store } = useSidebarActions();
  const cosmetics = useSidebarStore((s) => s.cosmeticsByUser[member.id]);
  const selfId = useSidebarStore((s) => s.user?.id);
  const serverOpen = useSidebarStore((s) => s.activeServerId !== null);
  const openCard = () =>
    store.getState().setModal({ type: 'user-card', userId: member.id, username: member.username, displayName: member.displayName, avatarUrl: member.avatarUrl });
  const status = memberStatusLine(member.presence, cosmetics);
  // A direct conversation with oneself is no conversation: the own row offers no message button.
  const canMessage = !serverOpen && member.id !== selfId;
  return (
    <li data-member-id={member.id} class="group relative">
      <button type="button" onClick={openCard} class="t-smooth flex w-full items-center gap-2.5 rounded-xl px-2 py-1.5 text-left hover:bg-hover">
        <span class={`shrink-0 ${dimmed ? 'opacity-75' : ''}`}>
          <Avatar name={member.displayName} avatarUrl={member.avatarUrl} presence={member.presence} userId={member.id} size="sm" decorative />
        </span>
        <span class="min-w-0 flex-1">
          <span class="flex items-center gap-1.5">
            <span class={`truncate text-sm font-semibold text-ink ${cosmetics?.nameplate_css ? `t-${cosmetics.nameplate_css}` : ''}`}>{member.displayName}</span>
            {cosmetics?.badge_label ? <span class="shrink-0 rounded bg-accent-soft px-1 text-[0.5625rem] font-bold text-accent-text">{cosmetics.badge_label}</span> : null}
          </span>
          <span class="flex items-center gap-1 truncate text-[0.6875rem] text-ink-soft">
            {member.presence === 'in_game' && !cosmetics?.game_activity ? <Gamepad2 size={11} className="shrink-0 text-indigo-500 twilight:text-indigo-400" /> : null}
            <span class="truncate">{status}</span>
          </span>
        </span>
      </button>
      {/* Shown while the pointer rests on the row or the focus is in it: hidden, they were out of the keyboard's reach. */}
      <span class="absolute right-1.5 top-1/2 hidden -translate-y-1/2 gap-0.5 group-focus-within:flex group-hover:flex">
        <button type="button" title="Profil, Rank & QR Kartı" aria-label={itemName('Profil, Rank & QR Kartı', member.displayName)} class="rounded-lg bg-surface p-1 text-ink-soft shadow-sm hover:text-ink" onClick={openCard}>
          <Users size={13} />
        </button>
        {canMessage ? (
          <button
            type="button"
            title="Mesaj Gönder"
            aria-label={itemName('Mesaj Gönder', member.displayName)}
            data-part="member-message"
            class="rounded-lg bg-surface p-1 text-ink-soft shadow-sm hover:text-ink"
            // The conversation it opens is one to write in: its composer takes the focus.
            onClick={() => whenUntouched(nav.openDm(member.id, member.displayName), (opened) => opened && focusComposer())}
          >
            <MessageSquare size={13} />
          </button>
        ) : null}
      </span>
    </li>
  );
}

function MediaTab() {
  const messages = useSidebarStore((s) => (s.activeConversationId ? (s.messagesByConv[s.activeConversationId] ?? NO_MESSAGES) : NO_MESSAGES));
  const attachments = messages.flatMap((m) => m.attachments);
  const links = sharedLinks(messages);
  return (
    <div data-part="gallery" class="flex flex-col gap-4 px-1">
      <section>
        <h2 class="pb-2 text-[0.6875rem] font-bold uppercase tracking-wider text-ink-soft">Paylaşılan Medya & Dosyalar</h2>
        {attachments.length === 0 ? (
          <p class="text-xs text-ink-soft">Henüz fotoğraf/dosya yok.</p>
        ) : (
          <div class="flex flex-col gap-2">
            {attachments.slice(-SHOWN_MEDIA).map((a) => (
              <AttachmentView key={a.id} attachment={a} />
            ))}
          </div>
        )}
      </section>
      <section>
        <h2 class="pb-2 text-[0.6875rem] font-bold uppercase tracking-wider text-ink-soft">Paylaşılan Linkler ({links.length})</h2>
        {links.length === 0 ? (
          <p class="text-xs text-ink-soft">Henüz bağlantı paylaşılmadı.</p>
        ) : (
          <ul data-part="shared-links" class="space-y-1">
            {links.slice(-SHOWN_MEDIA).map((link, i) => (
              <li key={`${i}-${link}`}>
                <ShieldedLink href={link} class="flex items-center gap-1.5 rounded-lg px-1.5 py-1 text-xs text-accent-text hover:bg-hover">
                  <ExternalLink size={12} className="shrink-0" />
                  <span class="truncate">{link}</span>
                </ShieldedLink>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
