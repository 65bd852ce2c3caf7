import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { gatewayClient } from '../../gateway';
import { mediaRoomEngine } from '../../media/MediaRoomEngine';
import type { VoiceState } from '../../store';
import { makeStore, renderUi, repeatedButtonNames } from '../../testing';
import { testCallActions } from '../../testing/testCalls';
import { DEFAULT_STATE } from '../../testing/testVoice';
import { CallActionsContext, type CallActions } from '../calls';
import { LiveStreams } from './LiveStreams';
import { VoiceDock } from './VoiceDock';

const nav = {} as never;
let state: ReturnType<typeof makeStore>['state'];
let calls: ReturnType<typeof testCallActions>;
let actions: CallActions;
beforeEach(() => {
  const made = makeStore();
  state = made.state;
  calls = testCallActions(made.store);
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
    vi.spyOn(mediaRoomEngine, 'listAudioDevices').mockResolvedValue([]);
    expect(show(voice).texts('[data-part="room-label"]')).toEqual([line]);
  });

  it('while streaming the screen button names the quality and stops the share without a panel', () => {
    vi.spyOn(mediaRoomEngine, 'listAudioDevices').mockResolvedValue([]);
    const ui = show({ streaming: true, streamResolution: '1080p60' }, 12);
    expect(ui.texts('[data-action="screen"]')).toEqual(['1080p60']);
    expect(ui.texts('[data-part="ping"]')).toEqual(['12ms']);
    ui.click('[data-action="screen"]');
    expect(calls.engine.toggleScreenShare).toHaveBeenCalledWith(false, undefined);
    expect(ui.find('[data-part="quality"]')).toBeNull();
  });

  it('a quality picked by keyboard starts the share and hands the focus back to the screen button as the panel goes', async () => {
    vi.spyOn(mediaRoomEngine, 'listAudioDevices').mockResolvedValue([]);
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
    vi.spyOn(mediaRoomEngine, 'listAudioDevices').mockResolvedValue([]);
    const send = vi.spyOn(gatewayClient, 'sendRoomCollab').mockImplementation(() => undefined);
    const ui = show({});
    expect(ui.texts('[data-action="volumes"]')).toEqual(['Ses (0)']);
    ui.click('[data-action="volumes"]');
    expect(ui.texts('[data-part="volumes"] p')).toContain('Odada başka katılımcı yok.');
    ui.click('[data-action="soundboard"]');
    expect(ui.find('[data-part="volumes"]')).toBeNull();
    ui.click('[data-pad="horn"]');
    expect(send).toHaveBeenCalledWith('ch1', 'soundboard', { pad: 'horn' });
  });
});

describe('live pictures', () => {
  it('each tile’s buttons name whose picture they act on', () => {
    const track = { attach: vi.fn(), detach: vi.fn() } as unknown as VoiceState['screenShares'][number]['track'];
    const video = (participantIdentity: string, participantName: string) => ({ participantIdentity, participantName, track, isLocal: false });
    vi.spyOn(gatewayClient, 'onEvent').mockImplementation(() => () => undefined);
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
});
