// What the audio tab does: devices, push-to-talk, close-to-tray and the service address.

import { setApiBase } from '../../../api/client';
import { configurePtt as configureHostPtt, isHostPresent, setMinimizeToTray } from '../../../native/NativeBridge';
import { clientStore } from '../../../store';
import { INVALID_ADDRESS_TEXT, probeServiceHealth, readAddressInput } from './serviceAddress';
import { settingsMedia } from './settingsMedia';

const store = () => clientStore.getState();

export function chooseInputDevice(deviceId: string): void {
  store().patchVoice({ selectedInputDevice: deviceId });
  settingsMedia.setAudioDevices(deviceId, store().voice.selectedOutputDevice);
}

export function chooseOutputDevice(deviceId: string): void {
  store().patchVoice({ selectedOutputDevice: deviceId });
  settingsMedia.setAudioDevices(store().voice.selectedInputDevice, deviceId);
}

/** Push-to-talk on or off with its key: the store, the media room and, in the desktop app, the host. */
export function configurePtt(on: boolean, key: string): void {
  store().patchVoice({ pttEnabled: on, pttKey: key });
  settingsMedia.setPttMode(on);
  // The store keeps the choice even when the host cannot take it; the next change tries again.
  if (isHostPresent()) void configureHostPtt(on, key).catch(() => undefined);
}

export const CLOSE_TO_TRAY_FAILED_TEXT = 'Sistem tepsisi ayarı güncellenemedi.';

/**
 * Close-to-tray shows the requested state at once and then the state the host answered; when the
 * host cannot change it the switch returns to what it was and says so.
 */
export async function setCloseToTray(on: boolean): Promise<void> {
  const before = store().minimizeToTray;
  store().setMinimizeToTray(on);
  try {
    store().setMinimizeToTray(await setMinimizeToTray(on));
  } catch {
    store().setMinimizeToTray(before);
    store().showToast('error', CLOSE_TO_TRAY_FAILED_TEXT);
  }
}

/**
 * Stores the typed service address and tests it. The test asks the typed address itself, so an
 * unreachable address is reported as such even when another service answers elsewhere.
 */
export async function testServiceAddress(text: string): Promise<void> {
  const input = readAddressInput(text);
  if (input.kind === 'empty') return;
  if (input.kind === 'invalid') {
    store().showToast('error', INVALID_ADDRESS_TEXT);
    return;
  }
  setApiBase(input.base);
  const probe = await probeServiceHealth(input.base);
  if (probe.ok) {
    store().showToast('success', `Sunucu bağlantısı doğrulandı (${probe.health.service} v${probe.health.version}).`);
  } else {
    store().showToast('error', 'Sunucu adresi kaydedildi fakat şu an ulaşılamıyor. Sunucunun açık olduğundan emin olun.');
  }
}
