// The microphone test and the device list straight on the browser's media facilities, for as long
// as the page has no media-room engine to ask.

import type { AudioDeviceEntry } from './audioOptions';
import type { MicTestOptions } from './micTestSession';

export const MIC_TEST_INTERVAL_MS = 50;

/** The level 0-100 of one analyser reading: the RMS of the samples around the 128 midpoint, scaled. */
export function levelFromTimeDomain(bytes: Uint8Array): number {
  if (bytes.length === 0) return 0;
  let sum = 0;
  for (const b of bytes) {
    const sample = (b - 128) / 128;
    sum += sample * sample;
  }
  return Math.min(100, Math.round(320 * Math.sqrt(sum / bytes.length)));
}

export async function listBrowserAudioDevices(): Promise<AudioDeviceEntry[]> {
  const media = globalThis.navigator?.mediaDevices;
  if (!media?.enumerateDevices) return [];
  const devices = (await media.enumerateDevices()).filter((d) => d.kind === 'audioinput' || d.kind === 'audiooutput');
  return devices.map((device, index) => ({
    deviceId: device.deviceId,
    kind: device.kind,
    label: device.label || `${device.kind === 'audioinput' ? 'Mikrofon ' : 'Hoparlör / Kulaklık '}${index + 1}`,
  }));
}

/** Opens the microphone and reports its level every 50 ms; answers the stop. Silent: nothing plays. */
export async function startBrowserMicTest(onLevel: (level: number) => void, options: MicTestOptions): Promise<() => void> {
  const stream = await navigator.mediaDevices.getUserMedia({
    audio: {
      ...(options.deviceId ? { deviceId: { exact: options.deviceId } } : {}),
      echoCancellation: true,
      noiseSuppression: true,
      autoGainControl: true,
    },
  });
  let context: AudioContext;
  try {
    context = new AudioContext({ sampleRate: 48_000 });
  } catch (error) {
    for (const track of stream.getTracks()) track.stop();
    throw error;
  }
  const source = context.createMediaStreamSource(stream);
  const analyser = context.createAnalyser();
  analyser.fftSize = 256;
  if (options.aiKeyboardFilter) {
    const highPass = context.createBiquadFilter();
    highPass.type = 'highpass';
    highPass.frequency.value = 115;
    const peak = context.createBiquadFilter();
    peak.type = 'peaking';
    peak.frequency.value = 3_400;
    peak.Q.value = 1.8;
    peak.gain.value = -5;
    const compressor = context.createDynamicsCompressor();
    compressor.threshold.value = -36;
    compressor.knee.value = 24;
    compressor.ratio.value = 6;
    compressor.attack.value = 0.004;
    compressor.release.value = 0.08;
    source.connect(highPass).connect(peak).connect(compressor).connect(analyser);
  } else {
    source.connect(analyser);
  }
  const samples = new Uint8Array(analyser.frequencyBinCount);
  const timer = setInterval(() => {
    analyser.getByteTimeDomainData(samples);
    onLevel(levelFromTimeDomain(samples));
  }, MIC_TEST_INTERVAL_MS);
  return () => {
    clearInterval(timer);
    for (const track of stream.getTracks()) track.stop();
    void context.close().catch(() => undefined);
  };
}
