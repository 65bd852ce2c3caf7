import type { ComponentChildren } from 'preact';
import Check from 'lucide-react/icons/check';
import MessageSquare from 'lucide-react/icons/message-square';
import Volume2 from 'lucide-react/icons/volume-2';
import { rovingGroupKeys } from '../../../ui';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { chatStyleOptions, entranceSoundOptions, themeOptions } from './appearanceOptions';

const RADIO_KEYS = rovingGroupKeys('radio', { orientation: 'both', wrap: true });

/** One of several choices drawn as a card: an optional preview, its name and a check when chosen. */
function ChoiceCard({
  selected,
  title,
  subtitle,
  onChoose,
  children,
}: {
  selected: boolean;
  title: string;
  subtitle: string | null;
  onChoose: () => void;
  children?: ComponentChildren;
}) {
  return (
    <button
      type="button"
      role="radio"
      aria-checked={selected}
      tabIndex={selected ? 0 : -1}
      onClick={onChoose}
      class={`t-smooth rounded-2xl border p-3 text-left ${selected ? 'border-accent bg-accent-soft' : 'border-line bg-surface-2 hover:border-line-strong'}`}
    >
      {children}
      <span class="flex items-center justify-between gap-2">
        <span>
          <span class="block text-sm font-semibold text-ink">{title}</span>
          {subtitle ? <span class="mt-0.5 block text-xs text-ink-soft">{subtitle}</span> : null}
        </span>
        {selected ? (
          <span class="grid h-5 w-5 shrink-0 place-items-center rounded-full bg-accent-fill text-white" aria-hidden="true">
            <Check size={12} strokeWidth={3} />
          </span>
        ) : null}
      </span>
    </button>
  );
}

/** Theme, message layout and sounds; every choice takes effect at once. */
export function AppearanceTab() {
  const theme = useSettingsStore((s) => s.theme);
  const chatStyle = useSettingsStore((s) => s.chatStyle);
  const soundEnabled = useSettingsStore((s) => s.soundEnabled);
  const entranceSound = useSettingsStore((s) => s.voice.entranceSound);
  const setTheme = useSettingsStore((s) => s.setTheme);
  const setChatStyle = useSettingsStore((s) => s.setChatStyle);
  const setSoundEnabled = useSettingsStore((s) => s.setSoundEnabled);
  const { chooseEntranceSound } = useSettingsActions();

  return (
    <div class="flex flex-col gap-6">
      <section>
        <h3 class="font-display text-sm font-bold text-ink">Renk Teması</h3>
        <p class="mt-1 text-xs text-ink-muted">Gözünüzü yormayan aydınlık veya yumuşak akşam temasını tek tıkla seçin</p>
        <div class="mt-3 grid grid-cols-1 gap-3 min-[40rem]:grid-cols-2 min-[64rem]:grid-cols-3" role="radiogroup" aria-label="Renk Teması" onKeyDown={RADIO_KEYS}>
          {themeOptions.map((option) => (
            <ChoiceCard key={option.id} selected={theme === option.id} title={option.label} subtitle={option.subtitle} onChoose={() => setTheme(option.id)}>
              <span
                class="relative mb-2 flex h-12 items-center overflow-hidden rounded-xl border border-[rgba(15,23,42,0.1)]"
                style={{ backgroundColor: option.bg }}
              >
                <span class="h-full w-5" style={{ backgroundColor: option.sidebar }} />
                <span class="ml-auto mr-3 flex flex-col items-end gap-1.5">
                  <span class="h-2 w-12 rounded-full" style={{ backgroundColor: option.accent }} />
                  <span class="h-1.5 w-16 rounded-full bg-[rgba(148,163,184,0.35)]" />
                </span>
              </span>
            </ChoiceCard>
          ))}
        </div>
      </section>

      <section class="border-t border-line pt-5">
        <h3 class="flex items-center gap-2 font-display text-sm font-bold text-ink">
          <MessageSquare size={16} /> Mesajlaşma Görünümü
        </h3>
        <div class="mt-3 grid grid-cols-1 gap-3 min-[40rem]:grid-cols-2" role="radiogroup" aria-label="Mesajlaşma Görünümü" onKeyDown={RADIO_KEYS}>
          {chatStyleOptions.map((option) => (
            <ChoiceCard
              key={option.id}
              selected={chatStyle === option.id}
              title={option.title}
              subtitle={option.description}
              onChoose={() => setChatStyle(option.id)}
            />
          ))}
        </div>
      </section>

      <section class="border-t border-line pt-5">
        <div class="flex flex-wrap items-center justify-between gap-3">
          <h3 class="flex items-center gap-2 font-display text-sm font-bold text-ink">
            <Volume2 size={16} className="text-live" /> Bildirim & Ses Odası Efektleri
          </h3>
          <label class="flex items-center gap-2 text-sm font-medium text-ink">
            <input type="checkbox" class="h-4 w-4 accent-[var(--t-accent)]" checked={soundEnabled} onChange={(e) => setSoundEnabled(e.currentTarget.checked)} />
            Ses Efektleri Açık
          </label>
        </div>
        <div class="mt-3 flex flex-wrap gap-2">
          {entranceSoundOptions.map((option) => {
            const selected = entranceSound === option.id;
            return (
              <button
                key={option.id}
                type="button"
                aria-pressed={selected}
                onClick={() => chooseEntranceSound(option.id)}
                class={`t-smooth rounded-xl border px-3 py-1.5 text-xs font-semibold ${
                  selected ? 'border-accent bg-accent-soft text-accent-text' : 'border-line bg-surface-2 text-ink-muted hover:border-line-strong hover:text-ink'
                }`}
              >
                {option.label}
              </button>
            );
          })}
        </div>
      </section>
    </div>
  );
}
