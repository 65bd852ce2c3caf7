import { Button } from '../../ui';
import { formatCrystals } from './crystals';

const WAYS_TO_EARN: ReadonlyArray<{ icon: string; title: string; text: string }> = [
  {
    icon: '🔥',
    title: 'Sonsuz Zorlaşan Görev Zincirleri',
    text: 'Her kademeyi tamamladığında bir üst zorluk açılır ve +90 ile +3.500 💎 arası kristal verir.',
  },
  {
    icon: '🎁',
    title: 'Her 15 Dakikada Aktiflik Sandığı',
    text: 'Uygulamada sohbet ederken veya ses odasındayken sol menüdeki sandığı toplayarak +25 💎 kazan.',
  },
  {
    icon: '🎯',
    title: '20 Sn Refleks & Aim Arenası',
    text: 'Her gün 18+ hedef vurarak günlük +45 💎 bonusunu ve Keskin Nişancı kademesini aç.',
  },
  {
    icon: '🤝',
    title: 'Arkadaşını Davet Et (+250 💎)',
    text: 'Kişisel davet kodunla gelen her arkadaşınla ikiniz de anında ödül kazanın.',
  },
];

/** How crystals are earned: never bought with money. */
export function WalletTab({ balance, onOpenQuests }: { balance: number; onOpenQuests(): void }) {
  return (
    <div class="flex flex-col gap-4">
      <section class="rounded-2xl border border-emerald-400/30 bg-[linear-gradient(135deg,rgba(16,185,129,0.15),rgba(20,184,166,0.05),transparent)] p-5">
        <h3 class="font-display text-lg font-extrabold text-ink">%100 Emeğe Dayalı Oyuncu Ekonomisi</h3>
        <p class="mt-1 font-display text-2xl font-black text-live">{formatCrystals(balance)}</p>
        <p class="mt-2 text-xs leading-relaxed text-ink-muted">
          Tomiza'da gerçek parayla T-Kristal satılmaz! Tüm kristaller yalnızca aktiflik, başarı ve zorlu görev kademelerinden kazanılır.
        </p>
      </section>
      <div class="grid gap-3 md:grid-cols-2">
        {WAYS_TO_EARN.map((way) => (
          <article key={way.title} class="flex gap-3 rounded-xl border border-line bg-surface-2 p-3.5">
            <span class="text-2xl" aria-hidden="true">
              {way.icon}
            </span>
            <div>
              <h4 class="text-sm font-bold text-ink">{way.title}</h4>
              <p class="mt-0.5 text-xs leading-relaxed text-ink-soft">{way.text}</p>
            </div>
          </article>
        ))}
      </div>
      <Button variant="primary" block onClick={onOpenQuests}>
        🎯 Görevler & Aim Arenası Ekranına Git
      </Button>
    </div>
  );
}
