// The carousel's four slides: what the product offers, each with a small picture drawn in the
// theme's own card, bubble and wave styles.

import type { ComponentChildren } from 'preact';
import MessageCircle from 'lucide-react/icons/message-circle';
import CheckCheck from 'lucide-react/icons/check-check';
import Volume2 from 'lucide-react/icons/volume-2';
import ScreenShare from 'lucide-react/icons/screen-share';
import Gamepad2 from 'lucide-react/icons/gamepad-2';
import MailCheck from 'lucide-react/icons/mail-check';

export interface CarouselSlide {
  badge: string;
  title: string;
  description: string;
  picture: ComponentChildren;
}

const WAVE_HEIGHTS = [42, 74, 58, 92, 66, 86, 48, 82, 95, 60, 72, 50];
const WAVE_STAGGER_MS = 95;

const muted = { color: 'var(--t-text-muted)' };
const soft = { color: 'var(--t-text-soft)' };
const accentTile = { background: 'var(--t-accent-soft)', color: 'var(--t-accent-text)' };

function PictureHeader({ icon, title, subtitle, pill }: { icon: ComponentChildren; title: string; subtitle?: string; pill?: ComponentChildren }) {
  return (
    <div class="flex items-center gap-3">
      <div class="flex h-9 w-9 items-center justify-center rounded-xl" style={accentTile}>
        {icon}
      </div>
      <div class="min-w-0 flex-1">
        <div class="text-sm font-semibold">{title}</div>
        {subtitle && (
          <div class="text-xs" style={soft}>
            {subtitle}
          </div>
        )}
      </div>
      {pill}
    </div>
  );
}

function Pill({ children }: { children: ComponentChildren }) {
  return (
    <span class="flex items-center gap-1 rounded-full px-2 py-0.5 text-[0.6875rem] font-semibold bg-live-soft text-live">
      {children}
    </span>
  );
}

const chatPicture = (
  <div class="flex flex-col gap-3">
    <PictureHeader icon={<MessageCircle size={18} />} title="Gece Ekibi" subtitle="3 kişi çevrimiçi" />
    <div class="t-bubble-other max-w-[80%] rounded-2xl rounded-tl-sm px-3 py-2 text-sm">
      Akşam 21:00'de maç var mı? Ekran paylaşımı açayım mı?
    </div>
    <div class="t-bubble-mine ml-auto flex max-w-[80%] items-end gap-1 rounded-2xl rounded-tr-sm px-3 py-2 text-sm">
      <span>Hazırım! Ses kanalına geçiyorum, hemen başlayalım.</span>
      <CheckCheck size={14} className="shrink-0 opacity-80" />
    </div>
    <div class="flex items-center gap-2 text-xs" style={soft}>
      <span class="flex gap-1">
        <span class="typing-dot h-1.5 w-1.5 rounded-full bg-ink-soft" />
        <span class="typing-dot h-1.5 w-1.5 rounded-full bg-ink-soft" />
        <span class="typing-dot h-1.5 w-1.5 rounded-full bg-ink-soft" />
      </span>
      Deniz yazıyor...
    </div>
  </div>
);

const voicePicture = (
  <div class="flex flex-col gap-4">
    <PictureHeader
      icon={<Volume2 size={18} />}
      title="Genel Ses Odası"
      subtitle="Kristal Ses • Aktif"
      pill={
        <Pill>
          <ScreenShare size={12} />
          1080p 60fps
        </Pill>
      }
    />
    <div class="flex h-20 items-end justify-between gap-1.5">
      {WAVE_HEIGHTS.map((height, index) => (
        <span
          key={index}
          class="t-wave w-full rounded-full"
          style={{
            height: `${height}%`,
            background: 'linear-gradient(to bottom, var(--t-accent-2), var(--t-accent))',
            animationDelay: `${index * WAVE_STAGGER_MS}ms`,
          }}
        />
      ))}
    </div>
    <div class="flex justify-between text-xs" style={soft}>
      <span>Kişi bazlı ses ayarı (%0 – %200)</span>
      <span>Sistem Sesi Dahil</span>
    </div>
  </div>
);

const GAME_TILES: [value: string, label: string][] = [
  ['Tek Tık', 'Sistem Tepsisi'],
  ['Oyun İçi', 'Bas-Konuş'],
  ['Ultra Hafif', 'Bellek'],
];

const gamePicture = (
  <div class="flex flex-col gap-4">
    <PictureHeader icon={<Gamepad2 size={18} />} title="Oyun Modu Aktif" subtitle="Arka planda tüy gibi hafif çalışma" pill={<Pill>0 FPS Kaybı</Pill>} />
    <div class="grid grid-cols-3 gap-2">
      {GAME_TILES.map(([value, label]) => (
        <div key={label} class="t-animate-float rounded-2xl px-2 py-3 text-center bg-surface-2">
          <div class="text-sm font-bold">{value}</div>
          <div class="text-[0.6875rem]" style={soft}>
            {label}
          </div>
        </div>
      ))}
    </div>
  </div>
);

const VERIFY_STEPS = [
  'Ad Soyad, kullanıcı adı, e-posta ve şifreni gir',
  'E-postana gelen 6 haneli güvenlik kodunu onayla',
  'Temanı seç, arkadaşlarını ekle ve hemen konuş',
];

const verifyPicture = (
  <div class="flex flex-col gap-3">
    <PictureHeader icon={<MailCheck size={18} />} title="Adım Adım Hesap Doğrulama" />
    <ol class="flex flex-col gap-2">
      {VERIFY_STEPS.map((text, index) => (
        <li key={text} class="t-float flex items-center gap-3 rounded-xl px-3 py-2 text-sm">
          <span class="t-btn-primary flex h-6 w-6 shrink-0 items-center justify-center rounded-full text-xs font-bold">{index + 1}</span>
          <span style={muted}>{text}</span>
        </li>
      ))}
    </ol>
  </div>
);

export const SLIDES: readonly CarouselSlide[] = [
  {
    badge: '1 / 4 • Akıcı Sohbet',
    title: 'Arkadaşların ve sunucuların tek, ferah bir ekranda.',
    description: 'Birebir ve grup sohbetlerin, metin ve ses kanallarınla birlikte tek bir uygulamada.',
    picture: chatPicture,
  },
  {
    badge: '2 / 4 • Ses ve Yayın',
    title: 'Stüdyo kalitesinde ses, 1080p 60 fps akıcı yayın.',
    description: 'Kişi bazlı ses ayarı, Bas-Konuş ve donanım hızlandırmalı akıcı ekran paylaşımı standart olarak herkese açık.',
    picture: voicePicture,
  },
  {
    badge: '3 / 4 • Oyun Modu',
    title: 'Oyun oynarken arka planda sıfır ağırlık.',
    description: 'Oyun Modu tek tıkla animasyonları kapatır, belleği hafifletir ve bilgisayarının tüm gücünü oyununa bırakır.',
    picture: gamePicture,
  },
  {
    badge: '4 / 4 • Hızlı Başlangıç',
    title: 'E-postanı doğrula, 30 saniyede aramıza katıl.',
    description: 'İsmini, kullanıcı adını ve e-postanı gir; gelen 6 haneli kodla hesabını doğrula ve hemen konuşmaya başla.',
    picture: verifyPicture,
  },
];
