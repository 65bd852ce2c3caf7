import { useRef, useState } from 'preact/hooks';
import BadgeCheck from 'lucide-react/icons/badge-check';
import Camera from 'lucide-react/icons/camera';
import ImagePlus from 'lucide-react/icons/image-plus';
import Upload from 'lucide-react/icons/upload';
import { Avatar } from '../../attachments';
import { Button } from '../../../ui';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { ImagePicker } from './ImagePicker';
import { useBannerUrl } from './useBannerUrl';

const BANNER_GRADIENT = 'linear-gradient(125deg, var(--t-accent) 0%, var(--t-accent-2) 100%)';

/** Banner, avatar and name line, with the buttons that upload a new banner or avatar. */
export function ProfileHeaderCard() {
  const { uploadProfileImage } = useSettingsActions();
  const user = useSettingsStore((s) => s.user);
  const cosmetics = useSettingsStore((s) => (s.user ? s.cosmeticsByUser[s.user.id] : undefined));
  const bannerUrl = useBannerUrl(user?.banner_url);
  const [uploading, setUploading] = useState<{ avatar: boolean; banner: boolean }>({ avatar: false, banner: false });
  const avatarPicker = useRef<HTMLInputElement>(null);
  const bannerPicker = useRef<HTMLInputElement>(null);

  const upload = async (kind: 'avatar' | 'banner', file: File) => {
    setUploading((old) => ({ ...old, [kind]: true }));
    try {
      await uploadProfileImage(kind, file);
    } finally {
      setUploading((old) => ({ ...old, [kind]: false }));
    }
  };

  const name = user?.display_name || user?.username || 'T';
  return (
    <div class="overflow-hidden rounded-2xl border border-line bg-surface-2" data-part="profile-card">
      <div class="relative h-24 overflow-hidden" data-part="banner" style={{ backgroundImage: BANNER_GRADIENT }}>
        {bannerUrl ? <img src={bannerUrl} alt="" class="absolute inset-0 h-full w-full object-cover object-center" /> : null}
        <button
          type="button"
          disabled={uploading.banner}
          onClick={() => bannerPicker.current?.click()}
          class="t-smooth absolute right-3 top-3 inline-flex items-center gap-1.5 rounded-lg bg-[rgba(0,0,0,0.45)] px-2.5 py-1.5 text-xs font-semibold text-white backdrop-blur hover:bg-[rgba(0,0,0,0.6)] disabled:opacity-70"
        >
          <ImagePlus size={14} />
          {uploading.banner ? 'Yükleniyor...' : 'Kapak Değiştir'}
        </button>
        <ImagePicker inputRef={bannerPicker} label="Kapak görseli seç" onPick={(file) => void upload('banner', file)} />
      </div>
      <div class="flex flex-wrap items-end gap-4 px-5 pb-4">
        <div class="relative -mt-9 shrink-0 rounded-full bg-surface p-1 shadow-lg">
          <Avatar
            name={name}
            avatarUrl={user?.avatar_url ?? null}
            size="lg"
            presence="online"
            userId={user?.id}
            frameVariant={cosmetics?.avatar_frame_css ?? null}
          />
          <button
            type="button"
            title="Profil Fotoğrafı Yükle"
            aria-label="Profil Fotoğrafı Yükle"
            disabled={uploading.avatar}
            onClick={() => avatarPicker.current?.click()}
            class="t-btn-primary absolute -bottom-0.5 -right-0.5 grid h-7 w-7 place-items-center rounded-full shadow"
          >
            <Camera size={14} />
          </button>
        </div>
        <div class="min-w-0 flex-1 pt-2">
          <p class="flex flex-wrap items-center gap-2">
            <span class={`font-display text-lg font-bold text-ink ${cosmetics?.nameplate_css ? `t-${cosmetics.nameplate_css}` : ''}`} data-part="profile-name">
              {user?.display_name || user?.username}
            </span>
            {cosmetics?.badge_label ? (
              <span class="rounded-full bg-accent-soft px-2 py-0.5 text-[0.6875rem] font-bold text-accent-text">{cosmetics.badge_label}</span>
            ) : null}
          </p>
          <p class="mt-0.5 flex flex-wrap items-center gap-1.5 text-xs text-ink-muted">
            <span>@{user?.username}</span>
            <span aria-hidden="true">•</span>
            <span>{user?.email}</span>
            {user?.email_verified ? (
              <span class="inline-flex items-center gap-0.5 font-semibold text-live">
                <BadgeCheck size={13} /> Doğrulanmış
              </span>
            ) : null}
          </p>
        </div>
        <Button size="sm" disabled={uploading.avatar} onClick={() => avatarPicker.current?.click()}>
          <Upload size={14} />
          {uploading.avatar ? 'Yükleniyor...' : 'Fotoğraf Yükle'}
        </Button>
        <ImagePicker inputRef={avatarPicker} label="Profil fotoğrafı seç" onPick={(file) => void upload('avatar', file)} />
      </div>
    </div>
  );
}
