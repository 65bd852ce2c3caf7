// The profile dialog of one person: banner, avatar, the action that fits the friendship, name plate,
// status, profile details, the viewer's private note, the friend-link tools and the report form.

import X from 'lucide-react/icons/x';
import { useRef } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Avatar } from '../attachments';
import { focusComposer } from '../composer';
import { Dialog } from '../../ui';
import { CardReport } from './CardReport';
import { FriendLinkBox } from './FriendLinkBox';
import { usePeopleStore } from './peopleContext';
import { MutualBoxes, LinkedAccounts, ProfileLine } from './UserCardDetails';
import { UserCardActions, type UserCardCallbacks } from './UserCardActions';
import { UserCardNote } from './UserCardNote';
import { useUserCard } from './useUserCard';
import { userCardView, type UserCardInput } from './userCardView';

export type UserCardProps = UserCardInput & UserCardCallbacks;

const DEFAULT_BANNER = 'linear-gradient(130deg, #4f46e5 0%, #0ea5e9 55%, #10b981 100%)';

export function UserCard(props: UserCardProps) {
  const { userId } = props;
  const data = useUserCard(userId);
  const viewer = usePeopleStore((s) => s.user);
  const friends = usePeopleStore((s) => s.friends);
  const cosmeticsByUser = usePeopleStore((s) => s.cosmeticsByUser);
  const setModal = usePeopleStore((s) => s.setModal);
  const view = userCardView({ input: props, record: data.record, viewer, friends, cosmeticsByUser });
  const { record, banner } = data;
  const close = () => setModal(null);
  const frame = view.cosmetics?.avatar_frame_css || undefined;
  // A conversation opened from the card is one to write in: once the card is gone and the focus
  // went back to what opened it, the composer of that conversation takes the focus.
  const openedConversation = useRef(false);
  const openDm = props.onOpenDm
    ? async (id: RecordId, name: string) => {
        openedConversation.current = Boolean(await props.onOpenDm?.(id, name));
      }
    : undefined;

  return (
    <Dialog
      title={view.name}
      onClose={close}
      bare
      name="user-card"
      cardClass="max-h-[90vh]!"
      afterClose={() => {
        if (openedConversation.current) focusComposer();
      }}
    >
      <div class="min-h-0 flex-1 overflow-y-auto" data-user-card={userId}>
        <div
          class="relative h-28 shrink-0"
          data-part="banner"
          style={banner ? { backgroundImage: `url("${banner}")`, backgroundSize: 'cover', backgroundPosition: 'center' } : { backgroundImage: DEFAULT_BANNER }}
        >
          <button
            type="button"
            aria-label="Kapat"
            onClick={close}
            class="t-smooth absolute right-3 top-3 flex h-8 w-8 items-center justify-center rounded-full bg-slate-950/45 text-white hover:bg-slate-950/70"
          >
            <X size={16} />
          </button>
        </div>
        <div class="px-5 pb-5">
          <div class="relative -mt-11 flex items-start justify-between gap-3">
            <div class="shrink-0 rounded-full bg-surface p-1.5">
              <Avatar name={view.name} avatarUrl={view.avatarUrl} size="lg" presence={view.presence} userId={userId} frameVariant={frame} />
            </div>
            <div class="mt-[3.25rem]">
              <UserCardActions {...props} onOpenDm={openDm} view={view} reload={data.reload} />
            </div>
          </div>
          <div class="mt-3 flex flex-wrap items-center gap-2">
            <h2 class={`font-display text-2xl font-extrabold text-ink ${view.cosmetics?.nameplate_css ? `t-${view.cosmetics.nameplate_css}` : ''}`}>{view.name}</h2>
            {view.cosmetics?.badge_label && (
              <span class="rounded-full bg-accent-soft px-2 py-0.5 text-[0.6875rem] font-bold text-accent-text">{view.cosmetics.badge_label}</span>
            )}
          </div>
          <ProfileLine handle={view.handle} cosmetics={view.cosmetics} />
          {record?.is_new_account && (
            <p class="mt-2 inline-flex rounded-lg border border-amber-400/40 bg-amber-400/15 px-2.5 py-1 text-xs font-semibold text-warn">
              ⚠️ Yeni Açılmış Hesap (&lt;24 Saat)
            </p>
          )}
          {record?.bio && <p class="mt-3 whitespace-pre-wrap rounded-xl border border-line bg-surface-2 px-3.5 py-2.5 text-sm text-ink">{record.bio}</p>}
          {record && record.linked_accounts.length > 0 && <LinkedAccounts accounts={record.linked_accounts} />}
          {!view.self && record && <MutualBoxes record={record} />}
          {!view.self && <UserCardNote userId={userId} note={data.note} setNote={data.setNote} />}
          <FriendLinkBox handle={view.handle} username={view.knownUsername} />
          {!view.self && <CardReport userId={userId} handle={view.handle} username={view.knownUsername} />}
        </div>
      </div>
    </Dialog>
  );
}
