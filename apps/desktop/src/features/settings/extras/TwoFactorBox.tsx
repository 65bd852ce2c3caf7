import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { TotpSetup } from '../../../api/endpoints';
import { Button, recoverFocus, RefusalNote, TextInput, useRefusal } from '../../../ui';
import { useSettingsActions } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';
import type { TwoFactorState } from '../useSettingsData';
import { qrImageSource, twoFactorStatusLine } from './extrasOptions';

type Method = 'totp' | 'sms';

const methodButton = (selected: boolean) =>
  `t-smooth flex-1 rounded-xl border px-3 py-2 text-sm font-semibold ${
    selected ? 'border-accent bg-accent-soft text-accent-text' : 'border-line bg-surface text-ink-muted hover:border-line-strong hover:text-ink'
  }`;

/** Two-factor sign-in by an authenticator app or by SMS, turned on with a code and off with one click. */
export function TwoFactorBox({ state, onState }: { state: TwoFactorState; onState: (update: (old: TwoFactorState) => TwoFactorState) => void }) {
  const { disableTwoFactor, enableSms, enableTotp, requestTotpSetup, sendSmsCode } = useSettingsActions();
  const [method, setMethod] = useState<Method>('totp');
  const [setup, setSetup] = useState<TotpSetup | null>(null);
  const [totpCode, setTotpCode] = useState('');
  const [smsSent, setSmsSent] = useState(false);
  const [smsCode, setSmsCode] = useState('');
  const box = useRef<HTMLDivElement>(null);
  const totpRefusal = useRefusal(totpCode);
  const smsRefusal = useRefusal(smsCode);
  const phoneRefusal = useRefusal(state.smsPhone);
  const step = useRef({ setup, smsSent, enabled: state.enabled });

  // Each step replaces the controls of the one before, the pressed one among them ("QR Kodu
  // Oluştur", "Doğrula & Aç", "2FA Kapat"): the focus goes on to the new step's field, else its first
  // control, instead of falling to the page.
  useLayoutEffect(() => {
    const before = step.current;
    step.current = { setup, smsSent, enabled: state.enabled };
    if (before.setup === setup && before.smsSent === smsSent && before.enabled === state.enabled) return;
    recoverFocus(
      () => box.current?.querySelector<HTMLElement>('input:not([type="checkbox"])'),
      () => box.current?.querySelector<HTMLElement>('button'),
    );
  }, [setup, smsSent, state.enabled]);

  const askSetup = async () => {
    const answer = await requestTotpSetup();
    if (answer) setSetup(answer);
  };
  const chooseTotp = () => {
    setMethod('totp');
    if (!setup) void askSetup();
  };
  const confirmTotp = async () => {
    const sent = totpCode;
    const answer = await enableTotp(sent);
    if (!answer.done) return totpRefusal.refuse(sent, answer.refused);
    onState((old) => ({ ...old, enabled: true, method: 'totp' }));
    setSetup(null);
    setTotpCode('');
  };
  const sendSms = async () => {
    const sent = state.smsPhone;
    const answer = await sendSmsCode(sent);
    if (!answer.done) return phoneRefusal.refuse(sent, answer.refused);
    setSmsSent(true);
  };
  const confirmSms = async () => {
    const sent = smsCode;
    const answer = await enableSms(sent);
    if (!answer.done) return smsRefusal.refuse(sent, answer.refused);
    onState((old) => ({ ...old, enabled: true, method: 'sms' }));
    setSmsSent(false);
    setSmsCode('');
  };
  const turnOff = async () => {
    if (await disableTwoFactor()) {
      onState((old) => ({ ...old, enabled: false, method: 'none' }));
      setSetup(null);
      setSmsSent(false);
    }
  };

  return (
    <div ref={box} class="contents">
      <SettingsBox
        title="🔐 İki Aşamalı Doğrulama (2FA — QR Kod veya SMS)"
        aside={
          state.enabled ? (
            <Button size="sm" variant="danger" onClick={turnOff}>
              2FA Kapat
            </Button>
          ) : null
        }
      >
        <p class={`-mt-1 text-xs ${state.enabled ? 'font-semibold text-live' : 'text-ink-muted'}`} data-part="twofa-status">
          {twoFactorStatusLine(state.enabled, state.method, state.smsPhone)}
        </p>
        {state.enabled ? null : (
          <div class="mt-3 flex flex-col gap-3">
            <div class="flex gap-2">
              <button type="button" class={methodButton(method === 'totp')} aria-pressed={method === 'totp'} onClick={chooseTotp}>
                📱 Authenticator QR Kodu
              </button>
              <button type="button" class={methodButton(method === 'sms')} aria-pressed={method === 'sms'} onClick={() => setMethod('sms')}>
                💬 SMS Kodu ile Doğrulama
              </button>
            </div>
            {method === 'totp' && !setup ? (
              <div>
                <Button size="sm" variant="primary" onClick={askSetup}>
                  QR Kodu Oluştur
                </Button>
              </div>
            ) : null}
            {method === 'totp' && setup ? (
              <div class="flex flex-wrap items-start gap-4">
                <img
                  src={qrImageSource(setup.qr_svg)}
                  alt="2FA QR kodu"
                  class="h-36 w-36 shrink-0 rounded-xl border border-line bg-white p-2"
                  data-part="totp-qr"
                />
                <div class="flex min-w-[14rem] flex-1 flex-col gap-2">
                  <p class="text-xs text-ink-muted">Google / Microsoft Authenticator veya Authy ile QR kodu tara</p>
                  <p class="text-xs text-ink-muted">
                    Kamera açılmıyorsa manuel anahtar: <span class="select-all break-all font-mono text-ink" data-part="totp-secret">{setup.secret_base32}</span>
                  </p>
                  <CodeEntry label="Uygulamadaki 6 haneli kod" value={totpCode} onValue={setTotpCode} onConfirm={confirmTotp} refusal={totpRefusal} />
                </div>
              </div>
            ) : null}
            {method === 'sms' ? (
              <div class="flex flex-col gap-2">
                <p class="text-xs text-ink-muted">Telefon numaranı girerek 6 haneli SMS doğrulama kodunu iste:</p>
                <div class="flex gap-2">
                  <TextInput
                    type="tel"
                    value={state.smsPhone}
                    aria-invalid={phoneRefusal.failed}
                    aria-describedby={phoneRefusal.describedBy}
                    aria-label="Telefon numarası"
                    placeholder="+90 5XX XXX XX XX"
                    onValue={(phone) => onState((old) => ({ ...old, smsPhone: phone }))}
                  />
                  <Button onClick={sendSms}>SMS Kodu Gönder</Button>
                </div>
                <RefusalNote id={phoneRefusal.noteId} text={phoneRefusal.text} />
                {smsSent ? (
                  <CodeEntry label="Gelen 6 haneli SMS kodu" value={smsCode} onValue={setSmsCode} onConfirm={confirmSms} refusal={smsRefusal} />
                ) : null}
              </div>
            ) : null}
          </div>
        )}
      </SettingsBox>
    </div>
  );
}

/**
 * A six-digit code field and the button that confirms it, named by what the code is, and invalid
 * while it holds a code the service refused.
 */
function CodeEntry({
  label,
  value,
  onValue,
  onConfirm,
  refusal,
}: {
  label: string;
  value: string;
  onValue(code: string): void;
  onConfirm(): void;
  refusal: ReturnType<typeof useRefusal>;
}) {
  return (
    <div class="flex gap-2">
      <RefusalNote id={refusal.noteId} text={refusal.text} />
      <TextInput
        maxLength={6}
        inputMode="numeric"
        aria-invalid={refusal.failed}
        aria-describedby={refusal.describedBy}
        value={value}
        aria-label={label}
        placeholder={label}
        onValue={onValue}
        class="min-w-0 flex-1"
        onKeyDown={(event) => {
          // Enter confirms the code, as in every other code field of the app, by pressing the
          // button: its press is held off while a confirmation runs, so Enter never sends twice.
          if (event.key !== 'Enter' || event.isComposing) return;
          event.preventDefault();
          event.currentTarget.parentElement?.querySelector('button')?.click();
        }}
      />
      <Button variant="primary" class="shrink-0 whitespace-nowrap" onClick={onConfirm}>
        Doğrula & Aç
      </Button>
    </div>
  );
}
