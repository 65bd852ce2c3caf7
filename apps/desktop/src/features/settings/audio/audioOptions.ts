// The choices of the audio tab.

import type { AudioDeviceEntry } from '../../../media/MediaRoomEngine';

export const pttKeyOptions = ['Mouse4', 'Mouse5', 'V', 'CapsLock', 'Alt', 'F1', 'F2', 'Tilde'] as const;

export interface DeviceOption {
  value: string;
  label: string;
}

/** The selector's options: the system default first, then the devices of one kind by their labels. */
export function deviceOptions(devices: readonly AudioDeviceEntry[], kind: 'audioinput' | 'audiooutput'): DeviceOption[] {
  const fallback = kind === 'audioinput' ? 'Varsayılan Sistem Mikrofonu' : 'Varsayılan Sistem Çıkışı';
  return [
    { value: '', label: fallback },
    // An entry without an id (listed before any media permission) is the system default again.
    ...devices.filter((device) => device.kind === kind && device.deviceId !== '').map((device) => ({ value: device.deviceId, label: device.label })),
  ];
}
