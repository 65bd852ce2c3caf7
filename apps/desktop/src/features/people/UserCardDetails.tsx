import type { CosmeticsRecord } from '../../api/records';
import type { LinkedAccount, UserCardRecord } from './peopleRecords';

/** "@handle", then the game being played and the custom status when set. */
export function ProfileLine({ handle, cosmetics }: { handle: string; cosmetics: CosmeticsRecord | null }) {
  return (
    <p class="mt-1 flex flex-wrap items-center gap-x-1.5 text-sm text-ink-muted" data-part="profile-line">
      <span class="font-mono">@{handle}</span>
      {cosmetics?.game_activity && (
        <>
          <span>•</span>
          <span class="font-semibold text-live">🎮 {cosmetics.game_activity}</span>
        </>
      )}
      {cosmetics?.custom_status_text && (
        <>
          <span>•</span>
          <span>
            {cosmetics.custom_status_emoji || '💬'} {cosmetics.custom_status_text}
          </span>
        </>
      )}
    </p>
  );
}

export function LinkedAccounts({ accounts }: { accounts: LinkedAccount[] }) {
  return (
    <section class="mt-4">
      <h3 class="mb-2 text-xs font-bold text-ink-muted">🎮 Bağlı Oyun &amp; Yayın Hesapları</h3>
      <div class="grid grid-cols-2 gap-2">
        {accounts.map((account) => (
          <div key={account.provider} class="rounded-xl border border-line bg-surface-2 px-3 py-2">
            <div class="text-[0.625rem] font-bold tracking-wider text-accent-text">{account.provider.toUpperCase()}</div>
            <div class="truncate text-sm font-semibold text-ink">{account.handle}</div>
            {account.rank_label && <div class="text-xs text-warn">🏆 {account.rank_label}</div>}
          </div>
        ))}
      </div>
    </section>
  );
}

function MutualBox({ title, names }: { title: string; names: string[] | undefined }) {
  const list = names ?? [];
  return (
    <div class="min-w-0 flex-1 rounded-xl border border-line bg-surface-2 p-2.5">
      <h3 class="mb-1.5 text-[0.6875rem] font-bold text-ink-muted">
        {title} ({list.length})
      </h3>
      {list.length === 0 ? (
        <p class="text-xs text-ink-soft">Yok</p>
      ) : (
        <div class="flex flex-wrap gap-1">
          {list.map((name, i) => (
            <span key={`${name}-${i}`} class="max-w-full truncate rounded-md bg-surface px-1.5 py-0.5 text-[0.6875rem] font-medium text-ink">
              {name}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

export function MutualBoxes({ record }: { record: UserCardRecord }) {
  return (
    <section class="mt-4 flex flex-col gap-2 sm:flex-row" data-part="mutual">
      <MutualBox title="🏰 Ortak Sunucular" names={record.mutual_servers} />
      <MutualBox title="👥 Ortak Gruplar" names={record.mutual_groups} />
      <MutualBox title="🤝 Ortak Arkadaşlar" names={record.mutual_friends} />
    </section>
  );
}
