import type { SavedAccount } from '../../../api/client';
import { ZOOM_OPTIONS } from '../../../store';
import { Button, Field, itemName } from '../../../ui';
import { OptionSelect } from '../OptionSelect';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import { colorblindOptions, languageOptions } from './extrasOptions';

const ZOOM_CHOICES = ZOOM_OPTIONS.map((value) => ({ id: String(value), label: `%${value}` }));

/** Zoom, colour-blind mode, language and density, and the switch between saved accounts. */
export function AccessibilityBox({ savedAccounts, onSavedAccounts }: { savedAccounts: SavedAccount[]; onSavedAccounts: (list: SavedAccount[]) => void }) {
  const { forgetSavedAccount, switchAccount } = useSettingsActions();
  const zoom = useSettingsStore((s) => s.uiZoomPercent);
  const colorblind = useSettingsStore((s) => s.colorblindMode);
  const lang = useSettingsStore((s) => s.uiLang);
  const compact = useSettingsStore((s) => s.uiCompact);
  const userId = useSettingsStore((s) => s.user?.id);
  const patchClientPrefs = useSettingsStore((s) => s.patchClientPrefs);

  return (
    <SettingsBox title="♿ Erişilebilirlik, Yakınlaştırma & Çoklu Hesap Geçişi">
      <div class="grid grid-cols-1 gap-3 min-[40rem]:grid-cols-3">
        <Field label={`Arayüz Yakınlaştırma (%${zoom})`}>
          <OptionSelect value={String(zoom)} options={ZOOM_CHOICES} onChange={(id) => patchClientPrefs({ uiZoomPercent: Number(id) })} />
        </Field>
        <Field label="Renk Körlüğü / Kontrast">
          <OptionSelect value={colorblind} options={colorblindOptions} onChange={(id) => patchClientPrefs({ colorblindMode: id })} />
        </Field>
        <Field label="Dil & Yoğunluk">
          <div class="flex gap-2">
            <OptionSelect value={lang} options={languageOptions} onChange={(id) => patchClientPrefs({ uiLang: id })} />
            <Button aria-label={`${compact ? 'Kompakt' : 'Rahat'} (kompakt görünüm)`} aria-pressed={compact} onClick={() => patchClientPrefs({ uiCompact: !compact })}>
              {compact ? 'Kompakt' : 'Rahat'}
            </Button>
          </div>
        </Field>
      </div>
      {savedAccounts.length > 1 ? (
        <div class="mt-4 border-t border-line pt-3" data-part="saved-accounts">
          <p class="text-xs font-semibold text-ink-muted">Kayıtlı Hesaplar Arası Hızlı Geçiş</p>
          <ul class="mt-2 flex flex-wrap gap-2">
            {savedAccounts.map((account) => (
              <li key={account.userId} class="flex items-center gap-1.5 rounded-full border border-line bg-surface py-1 pl-3 pr-1 text-xs font-semibold text-ink">
                @{account.username}
                {account.userId !== userId ? (
                  <Button size="sm" variant="primary" class="!rounded-full !px-2 !py-0.5" aria-label={itemName('Geç', `@${account.username}`)} onClick={() => switchAccount(account)}>
                    Geç
                  </Button>
                ) : null}
                <button
                  type="button"
                  aria-label={`@${account.username} hesabını listeden kaldır`}
                  class="grid h-6 w-6 place-items-center rounded-full text-ink-soft hover:bg-hover hover:text-ink"
                  onClick={() => onSavedAccounts(forgetSavedAccount(account.userId))}
                >
                  <span aria-hidden="true">×</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </SettingsBox>
  );
}
