// What the two-factor, connections and access tab does.

import type { SavedAccount } from '../../../api/client';
import type { LinkedAccountRecord, ServiceEndpoints, TotpSetup } from '../../../api/endpoints';
import type { NativeBridge } from '../../../native/NativeBridge';
import type { ClientStoreApi } from '../../../store';
import { passThrough } from '../../../lib/passThrough';
import { refusalText } from '../../../api/apiError';

/** The accounts this device keeps for a quick switch. */
export interface SavedAccountList {
  read(): SavedAccount[];
  remove(userId: string): void;
}

export interface TwoFactorState {
  enabled: boolean;
  method: string;
  smsPhone: string;
}

export interface ExtrasDeps {
  api: Pick<
    ServiceEndpoints,
    'get2faStatus' | 'setup2fa' | 'enable2fa' | 'sendSms2faCode' | 'enableSms2fa' | 'disable2fa' | 'listLinkedAccounts' | 'upsertLinkedAccount'
  >;
  store: ClientStoreApi;
  host: Pick<typeof NativeBridge, 'getAutostartEnabled' | 'setAutostartEnabled' | 'getPendingUpdate' | 'applyUpdateAndRestart'>;
  savedAccounts: SavedAccountList;
  session: { switchToSavedAccount(account: SavedAccount): Promise<unknown> };
}

/**
 * What a two-factor step came to: done, or not, with the service's words when it refused what was
 * sent (a code, a phone number) and null when it gave no answer to it.
 */
export type TwoFactorStepAnswer = { done: true } | { done: false; refused: string | null };

export const AUTOSTART_FAILED_TEXT = 'Otomatik başlatma ayarı güncellenemedi.';

export function createExtrasActions({ api, store, host, savedAccounts, session }: ExtrasDeps) {
  const state = () => store.getState();

  /** Runs a two-factor step and toasts its outcome; answers what it came to. */
  async function twoFactorStep(
    step: () => Promise<unknown>,
    success: string | ((answer: unknown) => string),
    fallback: string,
  ): Promise<TwoFactorStepAnswer> {
    try {
      const answer = await step();
      state().showToast('success', typeof success === 'string' ? success : success(answer));
      return { done: true };
    } catch (error) {
      state().showFailure(error, fallback);
      return { done: false, refused: refusalText(error, fallback) };
    }
  }

  return {
    readAutostart: () => host.getAutostartEnabled(),
    readPendingUpdate: () => host.getPendingUpdate(),
    ...passThrough(api, ['listLinkedAccounts']),

    async loadTwoFactor(): Promise<TwoFactorState> {
      const status = await api.get2faStatus();
      return { enabled: status.enabled, method: status.method || 'none', smsPhone: status.sms_phone ?? '' };
    },

    /** The saved accounts; storage that cannot be read holds none. */
    readSavedAccounts(): SavedAccount[] {
      try {
        return savedAccounts.read();
      } catch {
        return [];
      }
    },

    /** Asks the host to change autostart; answers the state it now has, or null when it refused. */
    async changeAutostart(on: boolean): Promise<boolean | null> {
      try {
        const answered = await host.setAutostartEnabled(on);
        state().showToast('success', answered ? 'Tomiza bilgisayar açıldığında otomatik başlayacak.' : 'Otomatik başlatma kapatıldı.');
        return answered;
      } catch {
        state().showToast('error', AUTOSTART_FAILED_TEXT);
        return null;
      }
    },

    async applyPendingUpdate(): Promise<void> {
      await host.applyUpdateAndRestart().catch(() => false);
    },

    /** Answers the set-up, or null: a failed set-up is not reported and the tab keeps its state. */
    async requestTotpSetup(): Promise<TotpSetup | null> {
      try {
        return await api.setup2fa();
      } catch {
        return null;
      }
    },

    enableTotp: (code: string) => twoFactorStep(() => api.enable2fa(code), 'Authenticator QR 2FA başarıyla aktifleştirildi!', 'Kod eşleşmedi.'),

    sendSmsCode: (phone: string) =>
      twoFactorStep(
        () => api.sendSms2faCode(phone),
        (answer) => (answer as { message?: string } | undefined)?.message ?? '',
        'Kod gönderilemedi.',
      ),

    enableSms: (code: string) => twoFactorStep(() => api.enableSms2fa(code), 'SMS ile İki Aşamalı Doğrulama aktifleştirildi!', 'SMS kodu hatalı.'),

    /** Answers whether two-factor is now off; a failure is not reported and it stays on. */
    async disableTwoFactor(): Promise<boolean> {
      try {
        await api.disable2fa();
      } catch {
        return false;
      }
      state().showToast('info', 'İki aşamalı doğrulama devre dışı bırakıldı.');
      return true;
    },

    /** Stores a PIN typed into the field (as a digest), or removes the PIN when the field is blank. */
    async saveAppPin(text: string): Promise<void> {
      const pin = text.trim();
      if (pin === '') {
        await state().setAppPin(null);
        state().showToast('info', 'PIN kilidi kaldırıldı.');
        return;
      }
      try {
        await state().setAppPin(pin);
        state().showToast('success', 'Uygulama PIN kilidi aktif edildi!');
      } catch {
        state().showToast('error', 'PIN kaydedilemedi.');
      }
    },

    lockNow(): void {
      state().patchClientPrefs({ appLocked: true });
      state().setModal(null);
    },

    /** Links an account and answers the list the service then holds; failures are not reported. */
    async linkAccount(provider: string, handle: string, rankLabel: string): Promise<LinkedAccountRecord[] | null> {
      try {
        await api.upsertLinkedAccount(provider, handle, rankLabel);
        const list = await api.listLinkedAccounts();
        state().showToast('success', 'Oyun hesabın profil kartına bağlandı!');
        return list;
      } catch {
        return null;
      }
    },

    switchAccount: (account: SavedAccount) => session.switchToSavedAccount(account),

    /** Removes an entry from the saved accounts (the signed-in one included; it stays signed in). */
    forgetSavedAccount(userId: string): SavedAccount[] {
      savedAccounts.remove(userId);
      return savedAccounts.read();
    },
  };
}
