// Friends in one place: the search box that doubles as the request box, the own friend link,
// incoming requests, friends, outgoing requests and the directory of people.

import Link from 'lucide-react/icons/link';
import Search from 'lucide-react/icons/search';
import UserPlus from 'lucide-react/icons/user-plus';
import { useRef, useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Button, Dialog, useGuardedSubmit } from '../../ui';
import { focusComposer } from '../composer';
import { DirectorySection, FriendSections } from './FriendSections';
import { friendGroups } from './friendGroups';
import { friendRequestName } from './friendRequestName';
import { usePeopleActions, usePeopleStore } from './peopleContext';
import { useDirectorySearch } from './useDirectorySearch';

export interface FriendsDialogProps {
  onRefreshData?: () => unknown;
  onOpenDm?: (userId: RecordId, name: string) => unknown;
}

export function FriendsDialog({ onRefreshData, onOpenDm }: FriendsDialogProps) {
  const { copyWithToast, friendLink, sendFriendRequest, toast, showFailure } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  const friends = usePeopleStore((s) => s.friends);
  const ownUsername = usePeopleStore((s) => s.user?.username ?? '');
  const [query, setQuery] = useState('');
  const directory = useDirectorySearch(query);
  const groups = friendGroups(friends);

  const request = async (text: string) => {
    const name = friendRequestName(text);
    if (!name) return;
    let status: string;
    try {
      ({ status } = await sendFriendRequest(name));
    } catch (error) {
      showFailure(error, 'İstek gönderilemedi.');
      return;
    }
    setQuery('');
    await onRefreshData?.();
    toast(
      'success',
      status === 'accepted' ? `@${name} ile artık arkadaşsınız! Sohbetler listesine eklendi.` : `@${name} kullanıcısına arkadaşlık isteği gönderildi.`,
    );
  };
  const submit = useGuardedSubmit(() => request(query));
  // A conversation opened from here is one to write in: once the dialog is gone and the focus
  // went back to what opened it, the composer of that conversation takes the focus.
  const openedConversation = useRef(false);
  const openDm = async (userId: RecordId, name: string) => {
    openedConversation.current = Boolean(await onOpenDm?.(userId, name));
    setModal(null);
  };

  return (
    <Dialog
      name="friends"
      width="lg"
      cardClass="max-w-xl! max-h-[86vh]!"
      onClose={() => setModal(null)}
      afterClose={() => {
        if (openedConversation.current) focusComposer();
      }}
      title={
        <span class="flex items-center gap-2">
          <UserPlus size={18} className="text-accent" /> Arkadaşlar, İstekler ve Kişi Rehberi
        </span>
      }
    >
      <p class="-mt-1 mb-3 text-xs text-ink-muted">Kullanıcı adı, görünen ad veya e-posta ile ara ya da listeden tek tıkla arkadaş ekle</p>
      <form class="flex gap-2" onSubmit={submit.onSubmit}>
        <div class="relative flex-1">
          <Search size={15} className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-ink-soft" />
          <input
            class="t-input w-full rounded-xl py-2.5 pl-9 pr-3 text-sm"
            placeholder="Kullanıcı adı (@kullanici), isim veya e-posta yaz..."
            value={query}
            onInput={(e) => setQuery(e.currentTarget.value)}
            aria-label="Kişi ara veya istek gönder"
          />
        </div>
        <Button type="submit" variant="primary" disabled={query.trim() === ''} aria-busy={submit.busy || undefined}>
          İstek Gönder
        </Button>
      </form>
      {ownUsername && (
        <div class="mt-3 flex items-center justify-between gap-3 rounded-2xl border border-accent/25 bg-accent-soft px-3.5 py-2.5">
          <div class="min-w-0">
            <h3 class="flex items-center gap-1.5 text-sm font-bold text-ink">
              <Link size={14} className="text-accent" /> Arkadaş Ekleme Linkini Paylaş
            </h3>
            <p class="text-xs text-ink-muted">Uygulama yüklü değilse web sitesine yönlendirir; kurulumdan sonra seni otomatik ekler!</p>
          </div>
          <Button size="sm" variant="primary" class="shrink-0 whitespace-nowrap" onClick={() => copyWithToast(friendLink(ownUsername), 'success', '🔗 Kişisel Arkadaş Ekleme Linkin kopyalandı!')}>
            Linki Kopyala
          </Button>
        </div>
      )}
      <div class="mt-4 flex flex-col gap-5">
        <FriendSections groups={groups} onRefreshData={onRefreshData} openDm={openDm} />
        <DirectorySection directory={directory} known={groups.known} request={request} openDm={openDm} />
      </div>
    </Dialog>
  );
}
