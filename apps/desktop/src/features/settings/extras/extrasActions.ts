// What the two-factor, connections and access tab does.

import { readSavedAccounts, removeSavedAccount, type SavedAccount } from '../../../api/client';
import { serviceEndpoints, type LinkedAccountRecord, type TotpSetup } from '../../../api/endpoints';
import { applyUpdateAndRestart, setAutostartEnabled } from '../../../native/NativeBridge';
import { switchToSavedAccount } from '../../session';
import { clientStore } from '../../../store';
import { failureText } from '../../../api/apiError';

const store = () => clientStore.getState();

export const AUTOSTART_FAILED_TEXT = 'Otomatik başlatma ayarı güncellenemedi.';

/** Asks the host to change autostart; answers the state it now has, or null when it refused. */
export async function changeAutostart(on: boolean): Promise<boolean | null> {
  try {
    const answered = await setAutostartEnabled(on);
    store().showToast('success', answered ? 'Tomiza bilgisayar açıldığında otomatik başlayacak.' : 'Otomatik başlatma kapatıldı.');
    return answered;
  } catch {
    store().showToast('error', AUTOSTART_FAILED_TEXT);
    return null;
  }
}

export async function applyPendingUpdate(): Promise<void> {
  await applyUpdateAndRestart().catch(() => false);
}

/** Answers the set-up, or null: a failed set-up is not reported and the tab keeps its state. */
export async function requestTotpSetup(): Promise<TotpSetup | null> {
  try {
    return await serviceEndpoints.setup2fa();
  } catch {
    return null;
  }
}

/** Runs a two-factor step and toasts its outcome; answers whether it succeeded. */
async function twoFactorStep(step: () => Promise<unknown>, success: string | ((answer: unknown) => string), fallback: string): Promise<boolean> {
  try {
    const answer = await step();
    store().showToast('success', typeof success === 'string' ? success : success(answer));
    return true;
  } catch (error) {
    store().showToast('error', failureText(error, fallback));
    return false;
  }
}

export const enableTotp = (code: string) =>
  twoFactorStep(() => serviceEndpoints.enable2fa(code), 'Authenticator QR 2FA başarıyla aktifleştirildi!', 'Kod eşleşmedi.');

export const sendSmsCode = (phone: string) =>
  twoFactorStep(
    () => serviceEndpoints.sendSms2faCode(phone),
    (answer) => (answer as { message?: string } | undefined)?.message ?? '',
    'Kod gönderilemedi.',
  );

export const enableSms = (code: string) =>
  twoFactorStep(() => serviceEndpoints.enableSms2fa(code), 'SMS ile İki Aşamalı Doğrulama aktifleştirildi!', 'SMS kodu hatalı.');

/** Answers whether two-factor is now off; a failure is not reported and it stays on. */
export async function disableTwoFactor(): Promise<boolean> {
  try {
    await serviceEndpoints.disable2fa();
  } catch {
    return false;
  }
  store().showToast('info', 'İki aşamalı doğrulama devre dışı bırakıldı.');
  return true;
}

/** Stores a PIN typed into the field (as a digest), or removes the PIN when the field is blank. */
export async function saveAppPin(text: string): Promise<void> {
  const pin = text.trim();
  if (pin === '') {
    await store().setAppPin(null);
    store().showToast('info', 'PIN kilidi kaldırıldı.');
    return;
  }
  try {
    await store().setAppPin(pin);
    store().showToast('success', 'Uygulama PIN kilidi aktif edildi!');
  } catch {
    store().showToast('error', 'PIN kaydedilemedi.');
  }
}

export function lockNow(): void {
  store().patchClientPrefs({ appLocked: true });
  store().setModal(null);
}

/** Links an account and answers the list the service then holds; failures are not reported. */
export async function linkAccount(provider: string, handle: string, rankLabel: string): Promise<LinkedAccountRecord[] | null> {
  try {
    await serviceEndpoints.upsertLinkedAccount(provider, handle, rankLabel);
    const list = await serviceEndpoints.listLinkedAccounts();
    store().showToast('success', 'Oyun hesabın profil kartına bağlandı!');
    return list;
  } catch {
    return null;
  }
}

export const switchAccount = (account: SavedAccount) => switchToSavedAccount(account);

/** Removes an entry from the saved accounts (the signed-in one included; it stays signed in). */
export function forgetSavedAccount(userId: string): SavedAccount[] {
  removeSavedAccount(userId);
  return readSavedAccounts();
}
