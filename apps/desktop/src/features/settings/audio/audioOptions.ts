// The choices of the audio tab.

import type { AudioDeviceEntry } from '../../../media/MediaRoomEngine';
import type { SelectOption } from '../OptionSelect';

/** The key names the host knows; each option reads as its name. */
export const pttKeyOptions: readonly SelectOption[] = ['Mouse4', 'Mouse5', 'V', 'CapsLock', 'Alt', 'F1', 'F2', 'Tilde'].map((key) => ({ id: key, label: key }));

/** The selector's options: the system default first, then the devices of one kind by their labels. */
export function deviceOptions(devices: readonly AudioDeviceEntry[], kind: 'audioinput' | 'audiooutput'): SelectOption[] {
  const fallback = kind === 'audioinput' ? 'Varsayılan Sistem Mikrofonu' : 'Varsayılan Sistem Çıkışı';
  return [
    { id: '', label: fallback },
    // An entry without an id (listed before any media permission) is the system default again.
    ...devices.filter((device) => device.kind === kind && device.deviceId !== '').map((device) => ({ id: device.deviceId, label: device.label })),
  ];
}
