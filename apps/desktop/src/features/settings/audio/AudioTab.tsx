import Gauge from 'lucide-react/icons/gauge';
import Mic from 'lucide-react/icons/mic';
import SlidersHorizontal from 'lucide-react/icons/sliders-horizontal';
import { Field } from '../../../ui';
import { OptionSelect } from '../OptionSelect';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import { SwitchRow } from '../SwitchRow';
import { TRAY_UNAVAILABLE_TEXT, useTrayMissing } from '../useTrayMissing';
import type { AudioDeviceEntry } from '../../../media/MediaRoomEngine';
import { deviceOptions, pttKeyOptions } from './audioOptions';
import type { MicTestPhase } from './micTestSession';
import { ServerAddressBox } from './ServerAddressBox';

export interface MicTestView {
  phase: MicTestPhase;
  level: number;
  toggle(): void;
}

/** Devices with the microphone test, push-to-talk, desktop behaviour and the service address. */
export function AudioTab({ devices, micTest, apiBase, onToggleGameMode }: { devices: AudioDeviceEntry[]; micTest: MicTestView; apiBase: string; onToggleGameMode: () => void }) {
  const { chooseInputDevice, chooseOutputDevice, configurePtt, setCloseToTray } = useSettingsActions();
  const voice = useSettingsStore((s) => s.voice);
  const gameMode = useSettingsStore((s) => s.gameMode);
  const minimizeToTray = useSettingsStore((s) => s.minimizeToTray);
  const trayMissing = useTrayMissing();
  const patchVoice = useSettingsStore((s) => s.patchVoice);
  const running = micTest.phase === 'running';

  return (
    <div class="flex flex-col gap-4">
      <SettingsBox title="Mikrofon & Hoparlör" icon={<Mic size={16} />}>
        <div class="grid grid-cols-1 gap-3 min-[40rem]:grid-cols-2">
          <Field label="Mikrofon">
            <OptionSelect value={voice.selectedInputDevice} options={deviceOptions(devices, 'audioinput')} onChange={chooseInputDevice} />
          </Field>
          <Field label="Kulaklık / Hoparlör">
            <OptionSelect value={voice.selectedOutputDevice} options={deviceOptions(devices, 'audiooutput')} onChange={chooseOutputDevice} />
          </Field>
        </div>
        <div class="mt-4 flex items-center gap-3">
          <button
            type="button"
            onClick={micTest.toggle}
            aria-busy={micTest.phase === 'starting' || undefined}
            data-part="mic-test"
            data-phase={micTest.phase}
            class={`t-smooth inline-flex shrink-0 items-center gap-2 rounded-xl px-3.5 py-2 text-sm font-semibold ${
              running ? 'bg-[#e11d48] text-white hover:bg-[#be123c]' : 't-btn-primary'
            }`}
          >
            <Mic size={15} />
            {running ? 'Testi Durdur' : 'Mikrofonu Test Et'}
          </button>
          <div class="h-2.5 flex-1 overflow-hidden rounded-full bg-[var(--t-border)]" role="meter" aria-label="Mikrofon seviyesi" aria-valuemin={0} aria-valuemax={100} aria-valuenow={micTest.level}>
            <div
              class="h-full rounded-full transition-[width] duration-75"
              style={{ width: `${micTest.level}%`, background: 'linear-gradient(90deg, var(--t-emerald), var(--t-accent))' }}
            />
          </div>
          <span class="w-10 text-right font-mono text-xs text-ink-muted" data-part="mic-level">
            {micTest.level}%
          </span>
        </div>
      </SettingsBox>

      <SettingsBox title="Konuşma Modu & Ses Filtresi" icon={<SlidersHorizontal size={16} />}>
        <SwitchRow label="Bas-Konuş (Tam ekran oyunlarda bile çalışır)" checked={voice.pttEnabled} onChange={(on) => configurePtt(on, voice.pttKey)} />
        {voice.pttEnabled ? (
          <label class="flex items-center gap-3 py-2 text-sm text-ink">
            Bas-Konuş Tuşu:
            <OptionSelect wide={false} value={voice.pttKey} options={pttKeyOptions} onChange={(key) => configurePtt(true, key)} />
          </label>
        ) : null}
        <div class="mt-1 border-t border-line pt-1">
          <SwitchRow
            label="Gelişmiş Mekanik Klavye & Arka Plan Ses Filtresi"
            checked={voice.aiKeyboardFilter}
            onChange={(on) => patchVoice({ aiKeyboardFilter: on })}
          />
        </div>
      </SettingsBox>

      <SettingsBox title="Performans & Masaüstü" icon={<Gauge size={16} />}>
        <SwitchRow label="Oyun Modu (Animasyonları kapatır ve RAM tüketimini en aza indirir)" checked={gameMode} onChange={() => onToggleGameMode()} />
        <SwitchRow
          label="Pencere kapatılınca sistem tepsisine küçült"
          checked={minimizeToTray}
          onChange={(on) => void setCloseToTray(on)}
          hint={trayMissing ? TRAY_UNAVAILABLE_TEXT : undefined}
        />
      </SettingsBox>

      <ServerAddressBox initialAddress={apiBase} />
    </div>
  );
}
