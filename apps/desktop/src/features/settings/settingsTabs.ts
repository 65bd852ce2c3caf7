import KeyRound from 'lucide-react/icons/key-round';
import Palette from 'lucide-react/icons/palette';
import ShieldCheck from 'lucide-react/icons/shield-check';
import SlidersVertical from 'lucide-react/icons/sliders-vertical';
import User from 'lucide-react/icons/user';

export type SettingsTabId = 'profile' | 'appearance' | 'audio' | 'privacy' | 'extras';

/** The tabs in rail order; the dialog always opens on the first. */
export const settingsTabs = [
  { id: 'profile', label: 'Profil & Hesap', icon: User },
  { id: 'appearance', label: 'Görünüm & Sesler', icon: Palette },
  { id: 'audio', label: 'Ses, Performans & Sunucu', icon: SlidersVertical },
  { id: 'privacy', label: 'Gizlilik, Oturum & KVKK', icon: ShieldCheck },
  { id: 'extras', label: '2FA, Bağlantılar & Erişim', icon: KeyRound },
] as const satisfies readonly { id: SettingsTabId; label: string; icon: unknown }[];
