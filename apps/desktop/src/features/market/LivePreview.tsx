import { Avatar } from '../attachments';
import { useMarketStore } from './marketContext';
import type { MarketCatalog } from './marketTypes';

/** The user as others see them now: frame from the store, name plate and badge from the catalogue. */
export function LivePreview({ catalog }: { catalog: MarketCatalog | null }) {
  const user = useMarketStore((s) => s.user);
  if (!user) return null;
  const plate = catalog?.my_cosmetics.nameplate_css;
  const badge = catalog?.my_cosmetics.badge_label;
  return (
    <div data-part="live-preview" class="ml-auto hidden min-w-0 items-center gap-2 whitespace-nowrap text-xs text-ink-soft lg:flex">
      <span class="shrink-0">Canlı Görünümün:</span>
      <Avatar name={user.display_name} avatarUrl={user.avatar_url} size="sm" userId={user.id} />
      <span title={user.display_name} class={`min-w-0 truncate font-bold text-ink ${plate ? `t-${plate}` : ''}`}>{user.display_name}</span>
      {badge ? <span class="shrink-0 rounded-full bg-accent-soft px-2 py-0.5 text-[0.6875rem] font-bold text-accent-text">{badge}</span> : null}
    </div>
  );
}
