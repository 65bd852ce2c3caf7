import { Avatar } from '../attachments';
import type { UserRecord } from '../../api/records';
import type { MarketItem } from './marketTypes';

/** How the item would look on the user: a frame on their avatar, a plate on their name, and so on. */
export function ItemPreview({ item, user }: { item: MarketItem; user: UserRecord | null }) {
  switch (item.category) {
    case 'avatar_frame':
      return <Avatar name={user?.display_name ?? ''} avatarUrl={user?.avatar_url} size="lg" frameVariant={item.css_variant} />;
    case 'nameplate':
      return <span class={`font-bold t-${item.css_variant}`}>{user?.display_name || 'Oyuncu'}</span>;
    case 'badge':
      return <span class="rounded-full bg-accent-soft px-2.5 py-0.5 text-xs font-bold text-accent-text">{item.css_variant}</span>;
    case 'chat_bubble':
      return <span class="t-bubble-holo rounded-2xl px-3 py-1.5 text-xs">Harika oyun! GG 🔥</span>;
    default:
      return <span class="text-4xl" aria-hidden="true">{item.icon_emoji}</span>;
  }
}
