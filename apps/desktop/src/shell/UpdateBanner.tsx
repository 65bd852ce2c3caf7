// The offer of a staged update, until the application restarts or the user closes it for this
// session. Over the sign-in screen it is a card in the bottom-left corner; in the signed-in layout
// it takes its own room at the foot of the sidebar, above the voice dock, so that it covers no
// control at any window size.

import X from 'lucide-react/icons/x';
import type { StagedUpdateMeta } from '../native/NativeBridge';
import { IconButton } from '../ui';

interface UpdateBannerProps {
  update: StagedUpdateMeta;
  placement: 'sign-in' | 'signed-in';
  /** The orderly quit for the install; the host ends the process when it installs. */
  onInstall(): void;
  /** Hides the offer for the rest of the session. */
  onClose(): void;
}

export const UPDATE_FAILED_TEXT = 'Güncelleme kurulamadı. Yeniden deneyebilirsiniz.';
export const CLOSE_BANNER_LABEL = 'Güncelleme bildirimini kapat';

export function UpdateBanner({ update, placement, onInstall, onClose }: UpdateBannerProps) {
  const signedIn = placement === 'signed-in';
  return (
    <div
      role="status"
      data-part="update-banner"
      data-placement={placement}
      class={`flex flex-col gap-2 t-update-gradient rounded-2xl text-white shadow-xl ${
        signedIn ? 'mx-2 mb-2 shrink-0 p-3' : 'fixed bottom-4 left-4 z-[98] max-w-sm p-4'
      }`}
    >
      <div class="flex items-start gap-2">
        <p class={`min-w-0 flex-1 text-sm font-bold ${signedIn ? 'truncate' : ''}`}>
          {signedIn ? `🚀 Yeni Sürüm v${update.version} Hazır!` : `🚀 Yeni Tomiza v${update.version} Hazır!`}
        </p>
        <IconButton label={CLOSE_BANNER_LABEL} size={1.75} onClick={onClose} class="-mr-1 -mt-1 !text-white hover:!bg-white/20">
          <X size={16} aria-hidden="true" />
        </IconButton>
      </div>
      {update.install_failed ? (
        <p data-part="update-failed" class="rounded-lg bg-black/25 px-2 py-1 text-xs font-semibold">
          {UPDATE_FAILED_TEXT}
        </p>
      ) : null}
      <p class={`text-xs text-white/90 ${signedIn ? 'truncate' : ''}`}>{update.announcement}</p>
      <button type="button" class="rounded-lg bg-white px-3 py-1.5 text-xs font-bold text-indigo-700" onClick={onInstall}>
        Güncelle ve Yeniden Başlat
      </button>
    </div>
  );
}
