import Check from 'lucide-react/icons/check';
import Gift from 'lucide-react/icons/gift';
import MessageCircle from 'lucide-react/icons/message-circle';
import Phone from 'lucide-react/icons/phone';
import Settings from 'lucide-react/icons/settings';
import ShoppingBag from 'lucide-react/icons/shopping-bag';
import UserPlus from 'lucide-react/icons/user-plus';
import Video from 'lucide-react/icons/video';
import type { RecordId } from '../../api/records';
import { Button, IconButton } from '../../ui';
import { usePeopleActions, usePeopleStore } from './peopleContext';
import type { UserCardView } from './userCardView';

export interface UserCardCallbacks {
  onOpenDm?: (userId: RecordId, name: string) => unknown;
  onStartCall?: (userId: RecordId, name: string, video: boolean) => unknown;
  onRefreshFriends?: () => unknown;
}

interface Props extends UserCardCallbacks {
  userId: RecordId;
  view: UserCardView;
  reload(forUserId: RecordId): Promise<void>;
}

/** The row beside the avatar: profile tools on the own card, else the action for the friendship. */
export function UserCardActions({ userId, view, reload, onOpenDm, onStartCall, onRefreshFriends }: Props) {
  const { acceptFriend, sendFriendRequest, toast, showFailure } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  if (view.self) {
    return (
      <div class="flex flex-wrap justify-end gap-2">
        <Button size="sm" variant="primary" onClick={() => setModal('settings')}>
          <Settings size={14} /> Profili &amp; İkonları Düzenle
        </Button>
        <Button size="sm" onClick={() => setModal('market')}>
          <ShoppingBag size={14} /> Market
        </Button>
      </div>
    );
  }

  // Each action keeps the user and names it started with, whatever the card shows when it ends.
  const { name, knownUsername, friendshipId } = view;
  const addFriend = async () => {
    if (!knownUsername) return;
    try {
      await sendFriendRequest(knownUsername);
    } catch (error) {
      showFailure(error, 'İstek gönderilemedi.');
      return;
    }
    await onRefreshFriends?.();
    await reload(userId);
    toast('success', `@${knownUsername} kullanıcısına arkadaşlık isteği gönderildi!`);
  };
  const accept = async () => {
    if (!friendshipId) return;
    try {
      await acceptFriend(friendshipId);
    } catch (error) {
      showFailure(error, 'İstek kabul edilemedi.');
      return;
    }
    await onRefreshFriends?.();
    await reload(userId);
    toast('success', `${name} ile artık arkadaşsınız!`);
  };
  const thenClose = (run: () => unknown) => async () => {
    await run();
    setModal(null);
  };

  return (
    <div class="flex flex-wrap items-center justify-end gap-2" data-friendship={view.friendshipStatus}>
      {view.friendshipStatus === 'none' && (
        <Button size="sm" variant="primary" disabled={!knownUsername} onClick={addFriend}>
          <UserPlus size={14} /> Arkadaş Ekle
        </Button>
      )}
      {view.friendshipStatus === 'pending_incoming' && friendshipId && (
        <Button size="sm" variant="success" onClick={accept}>
          <Check size={14} /> İsteği Kabul Et
        </Button>
      )}
      {view.friendshipStatus === 'pending_outgoing' && (
        <span class="rounded-xl border border-line bg-surface-2 px-3 py-1.5 text-xs font-semibold text-ink-muted">⏳ İstek Gönderildi</span>
      )}
      {view.friendshipStatus === 'accepted' && (
        <>
          <Button size="sm" variant="primary" onClick={thenClose(() => onOpenDm?.(userId, name))}>
            <MessageCircle size={14} /> Mesaj
          </Button>
          {onStartCall && (
            <>
              <IconButton label="Sesli Ara" onClick={thenClose(() => onStartCall(userId, name, false))} class="border border-line">
                <Phone size={16} />
              </IconButton>
              <IconButton label="Görüntülü Ara" onClick={thenClose(() => onStartCall(userId, name, true))} class="border border-line">
                <Video size={16} />
              </IconButton>
            </>
          )}
        </>
      )}
      <IconButton label="Market'ten Hediye Kozmetik Gönder" onClick={() => setModal('market')} class="border border-line">
        <Gift size={16} />
      </IconButton>
    </div>
  );
}
