import Link from 'lucide-react/icons/link';
import QrCode from 'lucide-react/icons/qr-code';
import { Button } from '../../ui';
import { usePeopleActions } from './peopleContext';
import { codePatternCells } from './userCardView';

/**
 * The friend-link tools of a card. They copy the real user name only: while the card knows none,
 * the handle drawn is a stand-in and both buttons wait.
 */
export function FriendLinkBox({ handle, username }: { handle: string; username: string | null }) {
  const { copyWithToast, friendLink } = usePeopleActions();
  return (
    <section class="mt-4 flex items-center gap-4 rounded-2xl border border-line bg-surface-2 p-3.5">
      <div class="min-w-0 flex-1">
        <h3 class="flex items-center gap-1.5 text-sm font-bold text-ink">
          <QrCode size={15} className="text-accent" /> Oyuncu Profil &amp; Davet Bağlantısı
        </h3>
        <p class="mt-1 text-xs text-ink-muted">Arkadaş ekleme linkini paylaş (uygulama yüklü değilse indirmeye yönlendirir)</p>
        <div class="mt-2.5 flex flex-wrap gap-2">
          <Button
            size="sm"
            variant="primary"
            disabled={!username}
            onClick={() => username && copyWithToast(friendLink(username), 'success', `@${username} arkadaş ekleme linki kopyalandı!`)}
          >
            <Link size={13} /> Arkadaş Linki Kopyala
          </Button>
          <Button size="sm" disabled={!username} onClick={() => username && copyWithToast(`@${username}`, 'info', `@${username} kopyalandı!`)} class="font-mono">
            @{handle}
          </Button>
        </div>
      </div>
      <CodePattern handle={handle} />
    </section>
  );
}

/** Decoration only: a pattern drawn from the handle that no scanner can read. */
function CodePattern({ handle }: { handle: string }) {
  return (
    <div class="shrink-0 rounded-md bg-white p-2" aria-hidden="true" data-part="code-pattern">
      <div class="grid grid-cols-[repeat(9,8px)] gap-[2px]">
        {codePatternCells(handle).map((dark, i) => (
          <span key={i} class={`h-2 w-2 ${dark ? 'bg-slate-900' : ''}`} />
        ))}
      </div>
    </div>
  );
}
