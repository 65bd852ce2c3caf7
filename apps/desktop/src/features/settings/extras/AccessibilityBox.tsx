import type { SavedAccount } from '../../../api/client';
import { ZOOM_OPTIONS, useClientStore } from '../../../store';
import { Button, Field } from '../../../ui';
import { SettingsBox } from '../SettingsBox';
import { forgetSavedAccount, switchAccount } from './extrasActions';
import { colorblindOptions, languageOptions } from './extrasOptions';

const SELECT_CLASS = 't-input w-full rounded-xl px-3 py-2.5 text-sm';

/** Zoom, colour-blind mode, language and density, and the switch between saved accounts. */
export function AccessibilityBox({ savedAccounts, onSavedAccounts }: { savedAccounts: SavedAccount[]; onSavedAccounts: (list: SavedAccount[]) => void }) {
  const zoom = useClientStore((s) => s.uiZoomPercent);
  const colorblind = useClientStore((s) => s.colorblindMode);
  const lang = useClientStore((s) => s.uiLang);
  const compact = useClientStore((s) => s.uiCompact);
  const userId = useClientStore((s) => s.user?.id);
  const patchClientPrefs = useClientStore((s) => s.patchClientPrefs);

  return (
    <SettingsBox title="♿ Erişilebilirlik, Yakınlaştırma & Çoklu Hesap Geçişi">
      <div class="grid grid-cols-1 gap-3 min-[40rem]:grid-cols-3">
        <Field label={`Arayüz Yakınlaştırma (%${zoom})`}>
          <select class={SELECT_CLASS} value={String(zoom)} onChange={(e) => patchClientPrefs({ uiZoomPercent: Number(e.currentTarget.value) })}>
            {ZOOM_OPTIONS.map((value) => (
              <option key={value} value={String(value)}>
                %{value}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Renk Körlüğü / Kontrast">
          <select class={SELECT_CLASS} value={colorblind} onChange={(e) => patchClientPrefs({ colorblindMode: e.currentTarget.value })}>
            {colorblindOptions.map((option) => (
              <option key={option.id} value={option.id}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Dil & Yoğunluk">
          <div class="flex gap-2">
            <select class={SELECT_CLASS} value={lang} onChange={(e) => patchClientPrefs({ uiLang: e.currentTarget.value })}>
              {languageOptions.map((option) => (
                <option key={option.id} value={option.id}>
                  {option.label}
                </option>
              ))}
            </select>
            <Button onClick={() => patchClientPrefs({ uiCompact: !compact })}>{compact ? 'Kompakt' : 'Rahat'}</Button>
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
                  <Button size="sm" variant="primary" class="!rounded-full !px-2 !py-0.5" onClick={() => switchAccount(account)}>
                    Geç
                  </Button>
                ) : null}
                <button
                  type="button"
                  aria-label={`@${account.username} hesabını listeden kaldır`}
                  class="grid h-6 w-6 place-items-center rounded-full text-ink-soft hover:bg-hover hover:text-ink"
                  onClick={() => onSavedAccounts(forgetSavedAccount(account.userId))}
                >
                  ×
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </SettingsBox>
  );
}
