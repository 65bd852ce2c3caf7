// The dock's three panels: the soundboard, the screen-share quality and the volume of each person.

import type { RemoteMember, VoiceState } from '../../store';
import { useCallActions } from '../calls';
import { SOUNDBOARD_PADS } from './roomCollab';
import { pressPad } from './soundboard';

const QUALITIES = [
  { label: '720p 60fps', height: 720 },
  { label: '1080p 60fps', height: 1080, highlight: true },
  { label: '1440p 60fps', height: 1440 },
  { label: '4K 60fps', height: 2160 },
] as const;

function PanelFrame({ title, name, children }: { title: string; name: string; children: preact.ComponentChildren }) {
  return (
    <div data-part={name} class="t-animate-enter rounded-xl border border-line bg-surface p-2.5">
      <p class="mb-2 text-[0.6875rem] font-bold uppercase tracking-wide text-ink-soft">{title}</p>
      {children}
    </div>
  );
}

export function SoundboardPanel({ voice }: { voice: VoiceState }) {
  const actions = useCallActions();
  return (
    <PanelFrame title="🎛️ Oda Ses Paneli (Soundboard)" name="soundboard">
      <div class="grid grid-cols-2 gap-1.5">
        {SOUNDBOARD_PADS.map((pad) => (
          <button
            key={pad.id}
            type="button"
            data-pad={pad.id}
            onClick={() => pressPad(actions, voice, pad.id)}
            class="t-smooth rounded-lg border border-line bg-surface-2 px-2 py-2 text-xs font-semibold text-ink hover:border-accent hover:bg-accent-soft active:scale-95"
          >
            {pad.label}
          </button>
        ))}
      </div>
    </PanelFrame>
  );
}

export function QualityPanel({ systemAudio, onSystemAudio, onPick }: { systemAudio: boolean; onSystemAudio(on: boolean): void; onPick(height: number): unknown }) {
  return (
    <PanelFrame title="Yayın Kalitesi" name="quality">
      <div class="grid grid-cols-2 gap-1.5">
        {QUALITIES.map((quality) => (
          <button
            key={quality.height}
            type="button"
            data-height={quality.height}
            onClick={() => void onPick(quality.height)}
            class={`t-smooth rounded-lg border px-2 py-2 text-xs font-bold ${
              'highlight' in quality ? 'border-emerald-500/50 bg-live-soft text-live hover:bg-emerald-500/20' : 'border-line bg-surface-2 text-ink hover:border-accent hover:bg-accent-soft'
            }`}
          >
            {quality.label}
          </button>
        ))}
      </div>
      <label class="mt-2 flex cursor-pointer items-center gap-2 text-xs text-ink-muted">
        <input type="checkbox" checked={systemAudio} onChange={(e) => onSystemAudio((e.currentTarget as HTMLInputElement).checked)} class="accent-[var(--t-accent)]" />
        Sistem Sesini Paylaş
      </label>
    </PanelFrame>
  );
}

export function VolumePanel({ members }: { members: RemoteMember[] }) {
  const { setParticipantVolume } = useCallActions();
  return (
    <PanelFrame title="Kişi Bazlı Ses (%0 – %200)" name="volumes">
      {members.length === 0 ? (
        <p class="text-xs text-ink-soft">Odada başka katılımcı yok.</p>
      ) : (
        <ul class="max-h-44 space-y-2 overflow-y-auto pr-1">
          {members.map((member) => (
            <li key={member.identity} data-member={member.identity}>
              <div class="flex items-center justify-between gap-2 text-xs">
                <span class={`truncate ${member.isSpeaking ? 'font-bold text-live' : 'text-ink'}`}>{member.name}</span>
                <span class="shrink-0 tabular-nums text-ink-soft">%{member.volumePercent}</span>
              </div>
              <input
                type="range"
                min={0}
                max={200}
                value={member.volumePercent}
                aria-label={`${member.name} ses düzeyi`}
                onInput={(e) => setParticipantVolume(member.identity, Number((e.currentTarget as HTMLInputElement).value))}
                class="mt-1 w-full accent-[var(--t-accent)]"
              />
            </li>
          ))}
        </ul>
      )}
    </PanelFrame>
  );
}
