// What the audio tab does: devices, the microphone test, push-to-talk, close-to-tray and the service
// address.

import type { NativeBridge } from '../../../native/NativeBridge';
import type { ClientStoreApi } from '../../../store';
import type { MicTestOptions, StartMicTest } from './micTestSession';
import { INVALID_ADDRESS_TEXT, readAddressInput, type ProbeResult } from './serviceAddress';
import type { SettingsMedia } from './settingsMedia';

/** Where the service is: the stored address, and the test whether one answers. */
export interface ServiceAddressDeps {
  current(): string;
  save(base: string): void;
  probe(base: string): Promise<ProbeResult>;
}

export interface AudioDeps {
  store: ClientStoreApi;
  media: SettingsMedia;
  host: Pick<typeof NativeBridge, 'isHostPresent' | 'configurePtt' | 'setMinimizeToTray' | 'getTrayAvailable'>;
  serviceAddress: ServiceAddressDeps;
}

export const CLOSE_TO_TRAY_FAILED_TEXT = 'Sistem tepsisi ayarı güncellenemedi.';
export const MIC_TEST_REFUSED_TEXT = 'Mikrofon testi için izin verilmedi.';

export function createAudioActions({ store, media, host, serviceAddress }: AudioDeps) {
  const state = () => store.getState();
  return {
    listAudioDevices: () => media.listAudioDevices(),
    currentServiceAddress: () => serviceAddress.current(),
    /** Whether the desktop shows tray icons: null without the host or when it cannot tell. */
    trayAvailable: () => host.getTrayAvailable(),

    chooseInputDevice(deviceId: string): void {
      state().patchVoice({ selectedInputDevice: deviceId });
      media.setAudioDevices(deviceId, state().voice.selectedOutputDevice);
    },

    chooseOutputDevice(deviceId: string): void {
      state().patchVoice({ selectedOutputDevice: deviceId });
      media.setAudioDevices(state().voice.selectedInputDevice, deviceId);
    },

    startMicTest: ((onLevel, options) => media.startMicTest(onLevel, options)) as StartMicTest,
    /** The test listens the way a call would: the chosen microphone and the keyboard filter. */
    micTestOptions(): MicTestOptions {
      const { voice } = state();
      return { aiKeyboardFilter: voice.aiKeyboardFilter, deviceId: voice.selectedInputDevice || undefined };
    },
    micTestRefused: () => state().showToast('error', MIC_TEST_REFUSED_TEXT),

    /** Push-to-talk on or off with its key: the store, the media room and, in the desktop app, the host. */
    configurePtt(on: boolean, key: string): void {
      state().patchVoice({ pttEnabled: on, pttKey: key });
      media.setPttMode(on);
      // The store keeps the choice even when the host cannot take it; the next change tries again.
      if (host.isHostPresent()) void host.configurePtt(on, key).catch(() => undefined);
    },

    /**
     * Close-to-tray shows the requested state at once and then the state the host answered; when the
     * host cannot change it the switch returns to what it was and says so.
     */
    async setCloseToTray(on: boolean): Promise<void> {
      const before = state().minimizeToTray;
      state().setMinimizeToTray(on);
      try {
        state().setMinimizeToTray(await host.setMinimizeToTray(on));
      } catch {
        state().setMinimizeToTray(before);
        state().showToast('error', CLOSE_TO_TRAY_FAILED_TEXT);
      }
    },

    /**
     * Stores the typed service address and tests it. The test asks the typed address itself, so an
     * unreachable address is reported as such even when another service answers elsewhere.
     */
    async testServiceAddress(text: string): Promise<void> {
      const input = readAddressInput(text);
      if (input.kind === 'empty') return;
      if (input.kind === 'invalid') {
        state().showToast('error', INVALID_ADDRESS_TEXT);
        return;
      }
      serviceAddress.save(input.base);
      const probe = await serviceAddress.probe(input.base);
      if (probe.ok) {
        state().showToast('success', `Sunucu bağlantısı doğrulandı (${probe.health.service} v${probe.health.version}).`);
      } else {
        state().showToast('error', 'Sunucu adresi kaydedildi fakat şu an ulaşılamıyor. Sunucunun açık olduğundan emin olun.');
      }
    },
  };
}
