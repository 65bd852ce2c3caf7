import { describe, expect, it } from 'vitest';
import type { VideoLimits } from '../api/records';
import {
  bluetoothHandsFreeWarning,
  clampVolume,
  deviceToUse,
  labelAudioDevices,
  micTestLevel,
  microphoneOpen,
  playbackGain,
  cameraPublishing,
  preferredVideoCodec,
  screenShareSize,
  type AudioDeviceEntry,
} from './mediaRoomRules';

const limits: VideoLimits = { max_height: 1080, max_fps: 30, max_bitrate_kbps: 6000, preferred_codecs: ['vp9', 'h264'] };

describe('volumes and gains', () => {
  it.each([
    [250, 200],
    [-5, 0],
    [99.6, 100],
    [Number.NaN, 100],
  ])('a volume of %s is stored as %s', (given, stored) => {
    expect(clampVolume(given)).toBe(stored);
  });

  const calm = { deafened: false, ducking: true, priorityIdentity: 'lead', prioritySpeaking: false };
  it.each([
    ['plain volume', 'a', 150, calm, 1.5],
    ['deafened silences whatever the volume', 'a', 150, { ...calm, deafened: true }, 0],
    ['the priority speaker ducks the others', 'a', 100, { ...calm, prioritySpeaking: true }, 0.35],
    ['the priority speaker keeps its own volume', 'lead', 80, { ...calm, prioritySpeaking: true }, 0.8],
    ['ducking off ducks nobody', 'a', 100, { ...calm, ducking: false, prioritySpeaking: true }, 1],
    ['no priority identity ducks nobody', 'a', 100, { ...calm, priorityIdentity: null, prioritySpeaking: true }, 1],
  ])('%s', (_name, identity, volume, input, gain) => {
    expect(playbackGain(identity, volume, input)).toBeCloseTo(gain);
  });
});

describe('the open microphone', () => {
  it.each([
    [false, false, false, true],
    [true, false, false, false],
    [false, true, false, false],
    [false, true, true, true],
    // The key never opens a muted microphone.
    [true, true, true, false],
  ])('muted %s, push-to-talk %s, key %s: open %s', (muted, ptt, pressed, open) => {
    expect(microphoneOpen(muted, ptt, pressed)).toBe(open);
  });
});

describe('screen share sizes', () => {
  it.each([
    ['a 1440p60 request under 1080p30 limits', { height: 1440, fps: 60 }, { width: 1920, height: 1080, fps: 30, label: '1080p30' }],
    ['a 720p request', { height: 720, fps: 60 }, { width: 1280, height: 720, fps: 30, label: '720p30' }],
    ['no request takes the limits', {}, { width: 1920, height: 1080, fps: 30, label: '1080p30', includeSystemAudio: true }],
  ])('%s', (_name, request, expected) => {
    expect(screenShareSize(limits, request)).toMatchObject(expected);
  });

  it.each([
    [['VP9', 'h264'], 'vp9'],
    [['theora'], 'h264'],
    [[], 'h264'],
  ])('codecs %j publish as %s', (codecs, codec) => {
    expect(preferredVideoCodec({ ...limits, preferred_codecs: codecs })).toBe(codec);
  });
});

describe('how the camera goes out', () => {
  const everything = ['vp8', 'h264', 'vp9', 'av1'] as const;
  it.each([
    ['a layered codec where the engine sends layers in one stream', ['vp9', 'h264', 'vp8'], everything, true, 'vp9'],
    ["the service's next codec where it cannot", ['vp9', 'h264', 'vp8'], everything, false, 'h264'],
    ['past every layered codec', ['AV1', 'VP9', 'vp8', 'h264'], everything, false, 'vp8'],
    ['past a codec the engine does not encode', ['vp9', 'h264', 'vp8'], ['vp8', 'vp9'], false, 'vp8'],
    ['past names it does not know', ['theora', 'h264'], everything, false, 'h264'],
    ['H.264 when the service names none', [], everything, false, 'h264'],
    ['VP8 when nothing named can go out', ['vp9', 'av1'], ['vp8', 'vp9', 'av1'], false, 'vp8'],
  ] as const)('%s: %j of %j, layers in one stream %s, goes out as %s simulcast', (_name, preferred, codecs, layersInOneStream, videoCodec) => {
    expect(cameraPublishing({ ...limits, preferred_codecs: [...preferred] }, { codecs, layersInOneStream })).toEqual({ videoCodec, simulcast: true });
  });

  it('an unknown token goes out as H.264 where the engine has it, else VP8', () => {
    expect(cameraPublishing(undefined, { codecs: everything, layersInOneStream: true })).toEqual({ videoCodec: 'h264', simulcast: true });
    expect(cameraPublishing(undefined, { codecs: ['vp8'], layersInOneStream: true })).toEqual({ videoCodec: 'vp8', simulcast: true });
  });
});

describe('devices', () => {
  const info = (deviceId: string, kind: MediaDeviceKind, label = '') => ({ deviceId, kind, label, groupId: '', toJSON: () => ({}) }) as MediaDeviceInfo;

  it('names unlabelled devices by their place in the combined list and drops cameras', () => {
    expect(labelAudioDevices([info('in', 'audioinput'), info('cam', 'videoinput'), info('out', 'audiooutput')])).toEqual([
      { deviceId: 'in', kind: 'audioinput', label: 'Mikrofon 1' },
      { deviceId: 'out', kind: 'audiooutput', label: 'Hoparlör / Kulaklık 2' },
    ]);
  });

  const devices: AudioDeviceEntry[] = [
    { deviceId: 'default', kind: 'audioinput', label: 'Varsayılan' },
    { deviceId: 'usb', kind: 'audioinput', label: 'USB Mikrofon' },
    { deviceId: 'spk', kind: 'audiooutput', label: 'Hoparlör' },
  ];
  it.each([
    ['the preferred device while plugged in', 'usb', 'usb'],
    ['an unplugged preferred device falls back to the default', 'gone', 'default'],
    ['no preference takes the default', undefined, 'default'],
  ])('%s', (_name, preferred, used) => {
    expect(deviceToUse('audioinput', preferred, devices)).toBe(used);
  });
  it('no device of a kind gives none', () => {
    expect(deviceToUse('audiooutput', undefined, devices.slice(0, 2))).toBeNull();
  });

  it.each([
    ['Headset (Hands-Free AG Audio)', true],
    ['WH-1000 Headset Earphone', true],
    ['Stereo Headphones', false],
  ])('%s warns: %s', (label, warns) => {
    const warning = bluetoothHandsFreeWarning([...devices, { deviceId: 'bt', kind: 'audiooutput', label }]);
    expect(warning !== null).toBe(warns);
    if (warning) expect(warning).toContain(`"Hands-Free" modunda görünüyor (${label}).`);
  });
});

describe('microphone test level', () => {
  it.each([
    ['silence', new Uint8Array(128).fill(128), 0],
    ['a full-scale square wave', Uint8Array.from({ length: 128 }, (_, i) => (i % 2 ? 0 : 255)), 100],
    ['a quiet signal', Uint8Array.from({ length: 128 }, (_, i) => (i % 2 ? 124 : 132)), 10],
  ])('%s reads %s', (_name, samples, level) => {
    expect(micTestLevel(samples)).toBe(level);
  });
});
