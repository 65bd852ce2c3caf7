import Ban from 'lucide-react/icons/ban';
import MessageCircle from 'lucide-react/icons/message-circle';
import UserPlus from 'lucide-react/icons/user-plus';
import type { ComponentChildren } from 'preact';
import type { FriendEntry, MediaAddress, PresenceStatus, RecordId } from '../../api/records';
import { Avatar } from '../attachments';
import { Button, IconButton, itemName } from '../../ui';
import type { FriendGroups } from './friendGroups';
import { usePeopleActions } from './peopleContext';
import { useRowsBuiltAhead } from '../../lib/useRowsBuiltAhead';
import type { DirectoryEntry } from './peopleRecords';
import { presenceWord } from './peopleTexts';

type OpenDm = (userId: RecordId, name: string) => Promise<void>;

interface Person {
  id: RecordId;
  username: string;
  displayName: string;
  avatarUrl: MediaAddress | null;
  presence?: PresenceStatus;
}

/** Who a row's buttons act on, as their names say it: two people may share a display name, never a user name. */
const who = (displayName: string, username: string) => `${displayName} (@${username})`;

const fromEntry = (f: FriendEntry): Person => ({
  id: f.peer_id,
  username: f.peer_username,
  displayName: f.peer_display_name,
  avatarUrl: f.peer_avatar_url,
  presence: f.peer_presence,
});

/** Avatar, name and a second line; a click opens the person's card. */
function PersonButton({ person, line }: { person: Person; line: ComponentChildren }) {
  const { store } = usePeopleActions();
  const open = () =>
    store.getState().setModal({
      type: 'user-card',
      userId: person.id,
      username: person.username,
      displayName: person.displayName,
      avatarUrl: person.avatarUrl,
    });
  return (
    <button type="button" data-person={person.username} class="t-smooth flex min-w-0 flex-1 items-center gap-2.5 rounded-xl p-1 text-left hover:bg-hover" onClick={open}>
      <Avatar name={person.displayName} avatarUrl={person.avatarUrl} size="sm" presence={person.presence} userId={person.id} decorative />
      <span class="min-w-0">
        <span class="block truncate text-sm font-semibold text-ink">{person.displayName}</span>
        <span class="block truncate text-xs text-ink-muted">{line}</span>
      </span>
    </button>
  );
}

function Section({
  title,
  aside,
  children,
  name,
  onFocusIn,
}: {
  title: ComponentChildren;
  aside?: ComponentChildren;
  children: ComponentChildren;
  name: string;
  onFocusIn?: (event: FocusEvent) => void;
}) {
  return (
    <section data-section={name} onFocusIn={onFocusIn}>
      <h3 class="mb-2 flex items-center gap-2 text-xs font-bold uppercase tracking-wide text-ink-muted">
        {title}
        {aside}
      </h3>
      <div class="flex flex-col gap-1.5">{children}</div>
    </section>
  );
}

const Row = ({ children, tone = '', index }: { children: ComponentChildren; tone?: string; index?: number }) => (
  <div data-part="person-row" data-row-index={index} class={`flex items-center gap-2 rounded-xl border border-line px-2 py-1.5 ${tone || 'bg-surface-2'}`}>
    {children}
  </div>
);

/** Friend rows built when the dialog opens, and how many more as the reader nears their end. */
export const FIRST_FRIEND_ROWS = 40;
export const LATER_FRIEND_ROWS = 40;

interface SectionProps {
  groups: FriendGroups;
  onRefreshData?: () => unknown;
  openDm: OpenDm;
}

/**
 * Requests both ways and the friend list. A failed accept, reject, withdraw or block says so, and the
 * lists are fetched again either way, so they show what the service holds.
 */
export function FriendSections({ groups, onRefreshData, openDm }: SectionProps) {
  const { acceptFriend, blockUser, removeFriend, toast, showFailure } = usePeopleActions();
  const act = async (person: string, call: () => Promise<unknown>, fallback: string, success?: () => void) => {
    const pressed = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const lists = pressed?.closest<HTMLElement>('[role="dialog"]') ?? null;
    // The pressed row leaves the lists with its button (accepted, refused, withdrawn, blocked): the
    // focus goes to the person where they are listed now, else to the first person listed, not to the
    // page or back to the dialog's start.
    const placeFocus = () =>
      setTimeout(() => {
        if (!lists || pressed?.isConnected) return;
        const now = document.activeElement;
        if (now && now !== document.body && !lists.contains(now)) return;
        (lists.querySelector<HTMLElement>(`button[data-person="${CSS.escape(person)}"]`) ?? lists.querySelector<HTMLElement>('button[data-person]'))?.focus();
      });
    try {
      await call();
    } catch (error) {
      showFailure(error, fallback);
      await onRefreshData?.();
      placeFocus();
      return;
    }
    await onRefreshData?.();
    placeFocus();
    success?.();
  };
  const { incoming, accepted, outgoing } = groups;
  // A long friend list builds only the rows near the view, as the conversation list does: two
  // thousand friends cost a screen of rows when the dialog opens, not two thousand.
  const friendRows = useRowsBuiltAhead<HTMLElement, HTMLDivElement>('friends', accepted.length, FIRST_FRIEND_ROWS, LATER_FRIEND_ROWS);
  const onFriendFocus = (event: FocusEvent) => {
    const index = (event.target as HTMLElement).closest<HTMLElement>('[data-row-index]')?.dataset.rowIndex;
    if (index !== undefined) friendRows.focused(Number(index));
  };
  return (
    <>
      {incoming.length > 0 && (
        <Section name="incoming" title={`Gelen Arkadaşlık İstekleri (${incoming.length})`} aside={<span class="h-2 w-2 animate-pulse rounded-full bg-emerald-500" />}>
          {incoming.map((f) => (
            <Row key={f.id} tone="bg-emerald-500/10 border-emerald-500/30">
              <PersonButton person={fromEntry(f)} line={`@${f.peer_username} sana arkadaşlık isteği gönderdi`} />
              <Button
                size="sm"
                variant="success"
                aria-label={itemName('Kabul Et', who(f.peer_display_name, f.peer_username))}
                onClick={() =>
                  act(
                    f.peer_username,
                    () => acceptFriend(f.id),
                    'İstek kabul edilemedi.',
                    () => toast('success', `${f.peer_display_name} arkadaş olarak eklendi! Sohbetler listesinde hazır.`),
                  )
                }
              >
                Kabul Et
              </Button>
              <Button
                size="sm"
                variant="ghost"
                aria-label={itemName('Reddet', who(f.peer_display_name, f.peer_username))}
                onClick={() => act(f.peer_username, () => removeFriend(f.id), 'İstek reddedilemedi.')}
              >
                Reddet
              </Button>
            </Row>
          ))}
        </Section>
      )}
      <Section name="friends" title={`Arkadaşlarım (${accepted.length})`} onFocusIn={onFriendFocus}>
        {accepted.length === 0 && (
          <p class="rounded-xl border border-dashed border-line px-3 py-3 text-xs text-ink-muted">
            Henüz ekli arkadaşın yok. Aşağıdaki kişi rehberinden tek tıkla arkadaş ekleyebilirsin!
          </p>
        )}
        {accepted.slice(0, friendRows.built).map((f, index) => (
          <Row key={f.id} index={index}>
            <PersonButton person={fromEntry(f)} line={`@${f.peer_username} • ${presenceWord(f.peer_presence)}`} />
            <Button size="sm" variant="primary" aria-label={itemName('Mesaj Gönder', who(f.peer_display_name, f.peer_username))} onClick={() => openDm(f.peer_id, f.peer_display_name)}>
              <MessageCircle size={13} /> Mesaj Gönder
            </Button>
            <IconButton
              label={itemName('Engelle', who(f.peer_display_name, f.peer_username))}
              class="hover:text-danger!"
              onClick={() => act(f.peer_username, () => blockUser(f.peer_id), 'Kullanıcı engellenemedi.', () => toast('info', 'Kullanıcı engellendi.'))}
            >
              <Ban size={15} />
            </IconButton>
          </Row>
        ))}
        {friendRows.built < accepted.length ? <div ref={friendRows.end} aria-hidden="true" data-part="rows-below" class="h-px" /> : null}
      </Section>
      {outgoing.length > 0 && (
        <Section name="outgoing" title={`Gönderilen İstekler (${outgoing.length})`}>
          {outgoing.map((f) => (
            <Row key={f.id}>
              <span class="flex min-w-0 flex-1 items-center gap-2.5 p-1">
                <Avatar name={f.peer_display_name} avatarUrl={f.peer_avatar_url} size="sm" frameVariant="" />
                <span class="min-w-0">
                  <span class="block truncate text-sm font-semibold text-ink">{f.peer_display_name}</span>
                  <span class="block truncate text-xs text-ink-muted">@{f.peer_username} • Onay bekleniyor</span>
                </span>
              </span>
              <Button
                size="sm"
                variant="ghost"
                aria-label={itemName('Geri Çek', who(f.peer_display_name, f.peer_username))}
                onClick={() => act(f.peer_username, () => removeFriend(f.id), 'İstek geri çekilemedi.')}
              >
                Geri Çek
              </Button>
            </Row>
          ))}
        </Section>
      )}
    </>
  );
}

interface DirectoryProps {
  directory: { results: DirectoryEntry[]; searching: boolean };
  known: Set<RecordId>;
  request(name: string): Promise<void>;
  openDm: OpenDm;
}

export function DirectorySection({ directory, known, request, openDm }: DirectoryProps) {
  return (
    <Section
      name="directory"
      title="Platformdaki Kişiler (Tek Tıkla Ekle)"
      aside={directory.searching && <span class="normal-case tracking-normal text-accent-text">Aranıyor...</span>}
    >
      {/* A status that stays while the list has people (kept out of the layout then), so that a
          query finding nobody is said without the focus leaving the field. */}
      <p role="status" data-part="directory-status" class={directory.results.length === 0 ? 'px-1 text-xs text-ink-muted' : 'sr-only'}>
        {directory.results.length === 0 ? 'Eşleşen başka kullanıcı bulunamadı.' : ''}
      </p>
      {directory.results.map((person) => (
        <Row key={person.id}>
          <PersonButton
            person={{ id: person.id, username: person.username, displayName: person.display_name, avatarUrl: person.avatar_url, presence: person.presence }}
            line={`@${person.username}`}
          />
          {known.has(person.id) ? (
            <span class="rounded-lg bg-accent-soft px-2 py-1 text-[0.6875rem] font-bold text-accent-text">Listende</span>
          ) : (
            <Button size="sm" variant="primary" aria-label={itemName('Arkadaş Ekle', who(person.display_name, person.username))} onClick={() => request(person.username)}>
              <UserPlus size={13} /> Arkadaş Ekle
            </Button>
          )}
          <IconButton label={itemName('Doğrudan Mesaj Gönder', who(person.display_name, person.username))} onClick={() => openDm(person.id, person.display_name)}>
            <MessageCircle size={15} />
          </IconButton>
        </Row>
      ))}
    </Section>
  );
}
