import { Button } from '../../ui';
import type { AimArenaState } from './aimArena';

export interface AimArenaPanelProps {
  arena: AimArenaState;
  bestScore: number;
  onStart(): void;
  onHit(): void;
}

export function AimArenaPanel({ arena, bestScore, onStart, onHit }: AimArenaPanelProps) {
  return (
    <div class="flex flex-col gap-3">
      <section class="flex flex-wrap items-center gap-3 rounded-2xl border border-rose-400/30 bg-[linear-gradient(135deg,rgba(244,63,94,0.15),rgba(245,158,11,0.1),transparent)] p-4">
        <div class="min-w-0 flex-1">
          <h4 class="text-sm font-bold text-ink">🎯 20 Saniye Refleks & Aim Isınma Arenası</h4>
          <p class="text-xs text-ink-muted">
            {'18+ hedef vurarak günlük '}
            <b class="text-warn">+45 💎 T-Kristal</b>
            {' kazan ve Keskin Nişancı görev kademesini ilerlet!'}
          </p>
        </div>
        <div class="text-right text-xs">
          <p class="font-bold text-ink">{`Rekorun: ${bestScore}`}</p>
          {arena.averageMs !== null ? <p class="font-bold text-live">{`Tepki: ${arena.averageMs}ms`}</p> : null}
        </div>
      </section>
      <div
        data-part="aim-arena"
        class="relative h-64 w-full select-none overflow-hidden rounded-2xl border border-slate-700 bg-[#020617] bg-[linear-gradient(180deg,#0f172a,#020617)]"
      >
        {arena.running ? (
          <>
            <div class="absolute inset-x-0 top-0 flex justify-between px-4 py-2 font-mono text-xs font-bold text-slate-200">
              <span>{`⏱️ Kalan: ${arena.secondsLeft} sn`}</span>
              <span>{`🎯 Vurulan: ${arena.hitsShown}`}</span>
            </div>
            <button
              type="button"
              aria-label="Hedef"
              data-part="aim-target"
              onMouseDown={onHit}
              style={{ left: `${arena.x}%`, top: `${arena.y}%` }}
              class="absolute grid h-11 w-11 -translate-x-1/2 -translate-y-1/2 cursor-crosshair place-items-center rounded-full border-2 border-white bg-rose-500 bg-[linear-gradient(135deg,#f43f5e,#fbbf24)] shadow-[0_0_18px_rgba(244,63,94,0.75)] transition-transform duration-75 active:scale-90"
            >
              <span class="h-2 w-2 rounded-full bg-white" />
            </button>
          </>
        ) : (
          <div class="flex h-full flex-col items-center justify-center gap-3 text-center text-slate-200">
            <p class="text-sm font-semibold">
              {arena.averageMs !== null
                ? `Son Skorun: ${arena.hitsShown} Hedef • Ort. ${arena.averageMs}ms`
                : 'Maç Öncesi Elini Isıtmaya Hazır mısın?'}
            </p>
            <Button variant="primary" onClick={onStart}>
              🎯 20 Saniyelik Aim Testini Başlat
            </Button>
          </div>
        )}
      </div>
    </div>
  );
}
