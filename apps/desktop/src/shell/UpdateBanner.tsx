// The offer of a staged update. It stays until the application restarts: there is no close
// control. Over the sign-in screen it is a card in the bottom-left corner; over the signed-in
// layout a narrower strip beside the rail (whose buttons stay usable) that keeps clear of the voice dock.

import type { StagedUpdateMeta } from '../native/NativeBridge';

interface UpdateBannerProps {
  update: StagedUpdateMeta;
  placement: 'sign-in' | 'signed-in';
  /** The orderly quit for the install; the host ends the process when it installs. */
  onInstall(): void;
}

export function UpdateBanner({ update, placement, onInstall }: UpdateBannerProps) {
  const signedIn = placement === 'signed-in';
  return (
    <div
      role="status"
      data-part="update-banner"
      data-placement={placement}
      class={`fixed z-[98] flex flex-col gap-2 t-update-gradient rounded-2xl p-4 text-white shadow-xl ${
        signedIn ? 'bottom-24 left-[84px] max-w-[24rem]' : 'bottom-4 left-4 max-w-sm'
      }`}
    >
      <p class={`text-sm font-bold ${signedIn ? 'truncate' : ''}`}>
        {signedIn ? `🚀 Yeni Sürüm v${update.version} Hazır!` : `🚀 Yeni Tomiza v${update.version} Hazır!`}
      </p>
      <p class={`text-xs text-white/90 ${signedIn ? 'truncate' : ''}`}>{update.announcement}</p>
      <button type="button" class="rounded-lg bg-white px-3 py-1.5 text-xs font-bold text-indigo-700" onClick={onInstall}>
        Güncelle ve Yeniden Başlat
      </button>
    </div>
  );
}
