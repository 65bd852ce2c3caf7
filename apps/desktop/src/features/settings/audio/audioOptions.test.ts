import { describe, expect, it } from 'vitest';
import type { AudioDeviceEntry } from '../../../media/MediaRoomEngine';
import { deviceOptions } from './audioOptions';

describe('device selectors', () => {
  it('lists devices of one kind after the system default, without id-less entries', () => {
    const devices: AudioDeviceEntry[] = [
      { deviceId: '', label: '', kind: 'audioinput' },
      { deviceId: 'mic-1', label: 'USB Mikrofon', kind: 'audioinput' },
      { deviceId: 'spk-1', label: 'Kulaklık', kind: 'audiooutput' },
    ];
    expect(deviceOptions(devices, 'audioinput')).toEqual([
      { id: '', label: 'Varsayılan Sistem Mikrofonu' },
      { id: 'mic-1', label: 'USB Mikrofon' },
    ]);
    expect(deviceOptions([], 'audiooutput')).toEqual([{ id: '', label: 'Varsayılan Sistem Çıkışı' }]);
  });
});
