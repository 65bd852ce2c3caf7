// What the settings need of the page's media: the device list, the chosen devices, the microphone
// test and push-to-talk mode. The media-room engine answers these once the page has one; until then
// the browser's own facilities do, and there is no room whose devices or microphone could change.

import type { AudioDeviceEntry } from './audioOptions';
import { listBrowserAudioDevices, startBrowserMicTest } from './browserMicrophone';
import type { StartMicTest } from './micTestSession';

export interface SettingsMedia {
  listAudioDevices(): Promise<AudioDeviceEntry[]>;
  setAudioDevices(inputId: string, outputId: string): void;
  startMicTest: StartMicTest;
  setPttMode(on: boolean): void;
}

export const settingsMedia: SettingsMedia = {
  listAudioDevices: listBrowserAudioDevices,
  setAudioDevices: () => undefined,
  startMicTest: startBrowserMicTest,
  setPttMode: () => undefined,
};
