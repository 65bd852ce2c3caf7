// A user's picture or initial in a circle, with the presence dot and the cosmetic frame.

import type { PresenceStatus, RecordId } from '../../api/records';
import { presenceDotClass } from '../../lib/display';
import { initialOf } from '../../lib/format';
import { useAttachmentStore } from './attachmentsContext';
import { useAvatarUrl } from './useMediaUrl';

export type AvatarSize = 'sm' | 'md' | 'lg';

const SIZES: Record<AvatarSize, { px: number; text: string }> = {
  sm: { px: 32, text: 'text-xs' },
  md: { px: 36, text: 'text-xs' },
  lg: { px: 48, text: 'text-base' },
};

/** The product's initial, for a user without a name. */
export const PRODUCT_INITIAL = 'T';

export interface AvatarProps {
  name: string;
  avatarUrl?: string | null;
  size?: AvatarSize;
  presence?: PresenceStatus | (string & {}) | null;
  /** Looks up the user's cosmetic frame. */
  userId?: RecordId | null;
  /** A frame chosen by the caller; an explicitly empty value means no frame. */
  frameVariant?: string | null;
  /** The name stands beside it in words: the picture is not read a second time. */
  decorative?: boolean;
}

export function Avatar({ name, avatarUrl, size = 'md', presence, userId, frameVariant, decorative = false }: AvatarProps) {
  const storedFrame = useAttachmentStore((s) => (userId ? (s.cosmeticsByUser[userId]?.avatar_frame_css ?? null) : null));
  const frame = frameVariant !== undefined ? frameVariant : storedFrame;
  const picture = useAvatarUrl(avatarUrl);
  const dot = presenceDotClass(presence ?? null);
  const { px, text } = SIZES[size];
  return (
    <span
      data-part="avatar"
      aria-hidden={decorative || undefined}
      class={`relative inline-flex shrink-0 rounded-full ${frame ? `t-frame-${frame}` : ''}`}
      style={{ width: `${px}px`, height: `${px}px` }}
    >
      {picture ? (
        <img src={picture} alt={decorative ? '' : name} class="h-full w-full rounded-full border border-line-strong object-cover" draggable={false} />
      ) : (
        <span
          aria-label={decorative ? undefined : name}
          class={`t-accent-gradient font-display flex h-full w-full items-center justify-center rounded-full font-bold text-white ${text}`}
        >
          {initialOf(name, PRODUCT_INITIAL)}
        </span>
      )}
      {dot ? (
        <span
          data-part="presence-dot"
          data-presence={presence}
          class={`absolute -bottom-0.5 -right-0.5 h-2.5 w-2.5 rounded-full ring-2 ring-surface ${dot}`}
        />
      ) : null}
    </span>
  );
}
