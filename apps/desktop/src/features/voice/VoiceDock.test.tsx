import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import type { AudioDeviceEntry } from '../../media/MediaRoomEngine';
import { bluetoothHandsFreeWarning } from '../../media/mediaRoomRules';
import type { VoiceState } from '../../store';
import { makeStore, namesHidingText, renderUi, repeatedButtonNames, settle } from '../../testing';
import { testCallActions } from '../../testing/testCalls';
import { DEFAULT_STATE } from '../../testing/testVoice';
import { CallActionsContext, type CallActions } from '../calls';
import { LiveStreams } from './LiveStreams';
import { VoiceDock } from './VoiceDock';

const nav = {} as never;
let state: ReturnType<typeof makeStore>['state'];
let calls: ReturnType<typeof testCallActions>;
let actions: CallActions;
/** What the room lists as the machine's audio devices; a test may list others. */
let devices: Mock<() => Promise<AudioDeviceEntry[]>>;
beforeEach(() => {
  const made = makeStore();
  state = made.state;
  devices = vi.fn(async () => []);
  calls = testCallActions(made.store, { listAudioDevices: devices, detectBluetoothHandsFreeWarning: bluetoothHandsFreeWarning });
  actions = calls.actions;
});

const show = (voice: Partial<VoiceState>, ping: number | null = null) => {
  state().patchVoice({ ...DEFAULT_STATE, connected: true, roomLabel: 'Lobi', channelId: 'ch1', ...voice });
  state().setTelemetry({ wsPingMs: ping });
  return renderUi(
    <CallActionsContext.Provider value={actions}>
      <VoiceDock nav={nav} />
    </CallActionsContext.Provider>,
  );
};

afterEach(() => {
  vi.restoreAllMocks();
});

describe('voice dock', () => {
  it.each([
    ['push-to-talk waiting for the key', { pttEnabled: true, pttKey: 'Mouse4' }, 'Lobi • Bas-Konuş (Mouse4)'],
    ['push-to-talk held', { pttEnabled: true, pttPressed: true }, 'Lobi • Konuşuyor'],
    ['push-to-talk held while muted', { pttEnabled: true, pttPressed: true, muted: true, pttKey: 'V' }, 'Lobi • Bas-Konuş (V)'],
    ['an open microphone', {}, 'Lobi'],
  ])('room line with %s', (_name, voice, line) => {
    expect(show(voice).texts('[data-part="room-label"]')).toEqual([line]);
  });

  it.each([
    ['nothing on', {}, { camera: ['Kamera', 'false', null], screen: ['Ekran paylaşımı', 'false', 'false'] }],
    ['the camera on', { cameraEnabled: true }, { camera: ['Kapat (kamera)', 'true', null], screen: ['Ekran paylaşımı', 'false', 'false'] }],
    ['the screen shared', { streaming: true, streamResolution: '720p60' }, { camera: ['Kamera', 'false', null], screen: ['720p60 (ekran paylaşımı)', 'true', null] }],
  ])('names each switch by what it switches, its shown label included, with %s; its state is pressed', (_name, voice, expected) => {
    const ui = show(voice);
    const read = (action: string) => {
      const button = ui.find(`[data-action="${action}"]`)!;
      return [button.getAttribute('aria-label'), button.getAttribute('aria-pressed'), button.getAttribute('aria-expanded')];
    };
    expect({ camera: read('camera'), screen: read('screen') }).toEqual(expected);
    expect(namesHidingText(ui.find('[data-part="voice-room"]')!)).toEqual([]);
    for (const panel of ['soundboard', 'volumes']) expect(ui.find(`[data-action="${panel}"]`)?.getAttribute('aria-pressed')).toBeNull();
  });

  it.each([
    ['soundboard', 'soundboard'],
    ['volumes', 'volumes'],
    ['screen', 'quality'],
  ])('Escape in the %s panel closes it and leaves the focus on its button', (action, frame) => {
    const ui = show({});
    const button = ui.find<HTMLButtonElement>(`[data-action="${action}"]`)!;
    act(() => button.focus());
    ui.click(button);
    expect(button.getAttribute('aria-expanded')).toBe('true');
    const inside = ui.find<HTMLElement>(`[data-part="${frame}"] button, [data-part="${frame}"] input, [data-part="${frame}"] p`)!;
    act(() => {
      inside.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    });
    expect(ui.find(`[data-part="${frame}"]`)).toBeNull();
    expect(document.activeElement).toBe(button);
    expect(button.getAttribute('aria-expanded')).toBe('false');
  });

  it.each([
    ['soundboard', 'soundboard', 'volumes'],
    ['volumes', 'volumes', 'camera'],
    ['screen', 'quality', 'disconnect-voice'],
  ])('Escape closes the %s button\'s open %s panel once the focus moved on to the %s button, and leaves the focus there', (action, frame, elsewhere) => {
    const ui = show({});
    const button = ui.find<HTMLButtonElement>(`[data-action="${action}"]`)!;
    act(() => button.focus());
    ui.click(button);
    const other = ui.find<HTMLButtonElement>(`[data-action="${elsewhere}"]`)!;
    act(() => other.focus());
    act(() => {
      other.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    });
    expect(ui.find(`[data-part="${frame}"]`)).toBeNull();
    expect(button.getAttribute('aria-expanded')).toBe('false');
    expect(document.activeElement).toBe(other);
  });

  it.each([
    ['from the sidebar, out of any room', { connected: false, channelId: null }],
    ['from a room it leaves for it', {}],
  ])('a join under way %s shows where it goes, with no room controls, and its disconnect calls it off', (_name, room) => {
    const ui = show({ ...room, joiningLabel: 'Taktik Odası' }, 4);
    expect(ui.texts('[data-part="voice-joining"] p')).toEqual(['Bağlanıyor...', 'Taktik Odası']);
    expect(ui.find('[data-part="voice-room"]')).toBeNull();
    expect(ui.find('[data-part="ping"]')).toBeNull();
    ui.click('[data-part="voice-joining"] [data-action="disconnect-voice"]');
    expect(calls.engine.leave).toHaveBeenCalled();
    expect(state().voice.joiningLabel).toBeNull();
  });

  it('while streaming the screen button names the quality and stops the share without a panel', () => {
    const ui = show({ streaming: true, streamResolution: '1080p60' }, 12);
    expect(ui.texts('[data-action="screen"]')).toEqual(['1080p60']);
    expect(ui.texts('[data-part="ping"]')).toEqual(['12ms']);
    ui.click('[data-action="screen"]');
    expect(calls.engine.toggleScreenShare).toHaveBeenCalledWith(false, undefined);
    expect(ui.find('[data-part="quality"]')).toBeNull();
  });

  it('a quality picked by keyboard starts the share and hands the focus back to the screen button as the panel goes', async () => {
    const ui = show({});
    const screen = ui.find<HTMLButtonElement>('[data-action="screen"]')!;
    act(() => screen.focus());
    ui.click(screen);
    const quality = ui.find<HTMLButtonElement>('[data-part="quality"] button[data-height="720"]')!;
    act(() => quality.focus());
    ui.click(quality);
    await act(async () => await Promise.resolve());
    expect(ui.find('[data-part="quality"]')).toBeNull();
    expect(calls.engine.toggleScreenShare).toHaveBeenCalledWith(true, expect.objectContaining({ height: 720 }));
    expect(document.activeElement).toBe(screen);
  });

  it('with nobody else the volume panel says so; a pad is heard and sent to the own room', () => {
    const send = calls.gateway.sendRoomCollab;
    const ui = show({});
    expect(ui.texts('[data-action="volumes"]')).toEqual(['Ses (0)']);
    ui.click('[data-action="volumes"]');
    expect(ui.texts('[data-part="volumes"] p')).toContain('Odada başka katılımcı yok.');
    ui.click('[data-action="soundboard"]');
    expect(ui.find('[data-part="volumes"]')).toBeNull();
    ui.click('[data-pad="horn"]');
    expect(send).toHaveBeenCalledWith('ch1', 'soundboard', { pad: 'horn' });
    expect(calls.tones.playSoundboardPad.mock.calls).toEqual([['horn']]);
  });

  it("the others' pads are heard from the own room only, and not once the dock is gone", () => {
    const pad = (room_id: string, padId: string) =>
      act(() => calls.events.deliver({ type: 'room.collab', room_id, kind: 'soundboard', payload: { pad: padId } }));
    const ui = show({});
    pad('ch2', 'gg');
    pad('ch1', 'clap');
    ui.rerender(null);
    pad('ch1', 'horn');
    expect(calls.tones.playSoundboardPad.mock.calls).toEqual([['clap']]);
    expect(calls.events.count()).toBe(0);
  });

  it("a person's slider sets how loud that person is heard", () => {
    const ui = show({ remoteMembers: [{ identity: 'u2', name: 'Zeynep', isSpeaking: false, volumePercent: 100 }, { identity: 'u3', name: 'Mert', isSpeaking: false, volumePercent: 100 }] });
    ui.click('[data-action="volumes"]');
    ui.type('[data-member="u3"] input[type="range"]', '160');
    expect(calls.engine.setParticipantVolume).toHaveBeenCalledWith('u3', 160);
    expect(calls.engine.setParticipantVolume).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a headset in hands-free mode warns, naming it', async () => [{ deviceId: 'bt', label: 'Kulaklık Hands-Free AG Audio', kind: 'audioinput' as const }], expect.stringContaining('(Kulaklık Hands-Free AG Audio)')],
    ['plain devices give no warning', async () => [{ deviceId: 'usb', label: 'USB Mikrofon', kind: 'audioinput' as const }], null],
    ['a device list that fails gives no warning', async () => Promise.reject(new Error('izin yok')), null],
  ])('in a room, %s', async (_name, listed, warning) => {
    devices.mockImplementation(listed);
    const ui = show({});
    await settle();
    expect(ui.find('[data-part="bluetooth-warning"]')?.textContent ?? null).toEqual(warning);
  });
});

describe('live pictures', () => {
  it('each tile’s buttons name whose picture they act on', () => {
    const track = { attach: vi.fn(), detach: vi.fn() } as unknown as VoiceState['screenShares'][number]['track'];
    const video = (participantIdentity: string, participantName: string) => ({ participantIdentity, participantName, track, isLocal: false });
    state().patchVoice({ ...DEFAULT_STATE, connected: true, channelId: 'ch1', screenShares: [video('u2', 'Zeynep')], cameras: [video('u2', 'Zeynep'), video('u3', 'Mert')] });
    const ui = renderUi(
      <CallActionsContext.Provider value={actions}>
        <LiveStreams />
      </CallActionsContext.Provider>,
    );
    expect(ui.findAll('[data-identity="u3"] button').map((b) => b.getAttribute('aria-label'))).toEqual([
      'Yayını Raporla: Mert • Kamera',
      'Görüntü İçinde Görüntü (PiP — Köşeye Küçült): Mert • Kamera',
      'Tam Ekran: Mert • Kamera',
    ]);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
  });

  it('the pointer over a picture is shared with the room only while Alt is held, and shown here', () => {
    const track = { attach: vi.fn(), detach: vi.fn() } as unknown as VoiceState['screenShares'][number]['track'];
    state().patchVoice({ ...DEFAULT_STATE, connected: true, channelId: 'ch1', screenShares: [{ participantIdentity: 'u2', participantName: 'Zeynep', track, isLocal: false }] });
    const ui = renderUi(
      <CallActionsContext.Provider value={actions}>
        <LiveStreams />
      </CallActionsContext.Provider>,
    );
    const tile = ui.find('[data-part="stream-tile"]')!;
    const move = (altKey: boolean) => act(() => void tile.dispatchEvent(new PointerEvent('pointermove', { altKey, clientX: 0, clientY: 0, bubbles: true })));
    move(false);
    expect(calls.gateway.sendRoomCollab).not.toHaveBeenCalled();
    move(true);
    // The picture has no size here, so the point falls in its middle.
    expect(calls.gateway.sendRoomCollab.mock.calls).toEqual([['ch1', 'laser', { x: 50, y: 50 }]]);
    expect(ui.find('[data-part="laser"]')).not.toBeNull();
  });
});
