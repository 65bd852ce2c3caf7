import { describe, expect, it, vi } from 'vitest';
import type { TokenMeta } from '../../api/records';
import { JoinSuperseded, RoomDropped, type AudioDeviceEntry, type RoomCallbacks } from '../../media/MediaRoomEngine';
import { bluetoothHandsFreeWarning } from '../../media/mediaRoomRules';
import { deferred, makeStore } from '../../testing';
import { RING_TIMEOUT_MS, TEXTS, createCallActions, type CallDeps } from './callActions';

const token = (room: string) => ({ livekit_url: 'ws://media', token: room }) as TokenMeta;

const noMicrophone = () => new DOMException('Requested device not found', 'NotFoundError');

interface SetupOptions {
  joinFails?: (room: string) => Error | null;
  remoteOnJoin?: number;
  microphone?: () => unknown;
  devices?: () => Promise<AudioDeviceEntry[]>;
  /** The service's answer for a room's token, in place of an immediate one. */
  tokens?: (room: string) => Promise<TokenMeta>;
}

function setup(options: SetupOptions = {}) {
  const { store, state } = makeStore();
  state().setUser({ id: 'me', username: 'demo', display_name: '', avatar_url: null } as never);
  const signals: unknown[] = [];
  const voiceStates: unknown[] = [];
  const collabs: unknown[][] = [];
  const timers: { run: () => void; ms: number; cleared: boolean }[] = [];
  let callbacks: RoomCallbacks | null = null;
  const engine = {
    join: vi.fn(async (t: TokenMeta, cb: RoomCallbacks) => {
      const failure = options.joinFails?.(t.token);
      if (failure) throw failure;
      callbacks = cb;
      // The engine stays in the room without a microphone and says so while joining.
      if (options.microphone) cb.onMicrophoneUnavailable?.(options.microphone());
      cb.onParticipantsChanged(Array.from({ length: options.remoteOnJoin ?? 0 }, (_, i) => ({ identity: `u${i}`, name: `U${i}`, isSpeaking: false, volumePercent: 100 })));
    }),
    leave: vi.fn(async () => undefined),
    setMuted: vi.fn(async () => undefined),
    setDeafened: vi.fn(),
    setPttActive: vi.fn(),
    toggleCamera: vi.fn(async (on: boolean) => on),
    toggleScreenShare: vi.fn(async () => ({ active: true, resolutionLabel: '1080p60' })),
    setParticipantVolume: vi.fn(),
    listAudioDevices: vi.fn(options.devices ?? (async () => [])),
    detectBluetoothHandsFreeWarning: vi.fn(bluetoothHandsFreeWarning),
    startMicTest: vi.fn(async () => () => undefined),
  };
  const tones = new Proxy({} as Record<string, ReturnType<typeof vi.fn>>, {
    get: (target, name: string) => (target[name] ??= vi.fn()),
  });
  const deps: CallDeps = {
    store,
    api: {
      getVoiceChannelToken: async (id) => (options.tokens ?? (async (room) => token(room)))(`channel:${id}`),
      getDmCallToken: async (id) => (options.tokens ?? (async (room) => token(room)))(`dm:${id}`),
    },
    engine,
    tones: tones as unknown as CallDeps['tones'],
    gateway: {
      sendVoiceState: (f) => voiceStates.push(f),
      sendCallSignal: (f) => signals.push(f),
      sendRoomCollab: (...sent) => void collabs.push(sent),
      subscribe: () => () => undefined,
    },
    setTimer: (run, ms) => {
      const timer = { run, ms, cleared: false };
      timers.push(timer);
      return timer;
    },
    clearTimer: (handle) => {
      (handle as { cleared: boolean }).cleared = true;
    },
  };
  const actions = createCallActions(deps);
  const fire = () => {
    for (const timer of timers.splice(0)) if (!timer.cleared) timer.run();
  };
  return { actions, state, store, engine, tones, signals, voiceStates, collabs, timers, fire, room: () => callbacks as unknown as RoomCallbacks };
}

describe('calls: ringing', () => {
  it('a call nobody answers is cancelled after 30 s, but the room stays', async () => {
    const t = setup();
    await t.actions.startDmCall('c1', 'Ayşe');
    expect(t.signals).toEqual([{ action: 'ring', conversation_id: 'c1', caller_name: 'demo', caller_avatar: null, video: false }]);
    expect(t.timers[0].ms).toBe(RING_TIMEOUT_MS);
    t.fire();
    expect(t.signals.at(-1)).toEqual({ action: 'cancel', conversation_id: 'c1' });
    expect(t.state().outgoingCall).toBeNull();
    expect(t.state().voice).toMatchObject({ connected: true, conversationId: 'c1' });
  });

  it("the old call's timer never cancels a new call to the same person", async () => {
    const t = setup();
    await t.actions.startDmCall('c1', 'Ayşe');
    const [oldTimer] = t.timers;
    await t.actions.cancelOutgoingCall();
    await t.actions.startDmCall('c1', 'Ayşe');
    oldTimer.run();
    expect(t.state().outgoingCall).toMatchObject({ conversationId: 'c1' });
    expect(t.signals.filter((s) => (s as { action: string }).action === 'cancel')).toHaveLength(1);
  });

  it.each([
    ['İptal', async (t: ReturnType<typeof setup>) => t.actions.cancelOutgoingCall()],
    ["the dock's disconnect", async (t: ReturnType<typeof setup>) => t.actions.leaveVoice()],
    ['the room disconnecting', async (t: ReturnType<typeof setup>) => t.room().onDisconnected('lost')],
    ['joining a voice channel', async (t: ReturnType<typeof setup>) => t.actions.joinVoiceChannel('ch1', 'Lobi')],
  ])('an unanswered call ended by %s is cancelled for the callee', async (_name, end) => {
    const t = setup();
    await t.actions.startDmCall('c1', 'Ayşe');
    await end(t);
    expect(t.signals.filter((s) => (s as { action: string }).action === 'cancel')).toEqual([{ action: 'cancel', conversation_id: 'c1' }]);
    expect(t.state().outgoingCall).toBeNull();
  });

  it('someone joining the room answers the call: chime, no overlay, no cancel later', async () => {
    const t = setup();
    await t.actions.startDmCall('c1', 'Ayşe');
    t.room().onParticipantsChanged([{ identity: 'ayse', name: 'Ayşe', isSpeaking: false, volumePercent: 100 }]);
    expect(t.tones.playCallConnectedChime).toHaveBeenCalled();
    expect(t.state().outgoingCall).toBeNull();
    t.fire();
    expect(t.signals.map((s) => (s as { action: string }).action)).toEqual(['ring']);
  });

  it('a call that cannot be joined stops ringing and says why, sending nothing', async () => {
    const t = setup({ joinFails: () => new Error('no room') });
    await t.actions.startDmCall('c1', 'Ayşe');
    expect(t.tones.stopRingtone).toHaveBeenCalled();
    expect(t.state().toast).toEqual({ kind: 'error', text: 'Arama başlatılamadı.' });
    expect(t.signals).toEqual([]);
  });
});

describe('calls: answering', () => {
  const call = { conversationId: 'c9', callerId: 'u9', callerName: 'Mert', callerAvatar: null, video: true };

  it('the callee accepts before joining, so the caller hears of it first; a video call turns the camera on', async () => {
    const t = setup();
    t.state().setIncomingCall(call);
    const open = vi.fn(async () => undefined);
    t.engine.join.mockImplementationOnce(async () => {
      expect(t.signals).toEqual([{ action: 'accept', conversation_id: 'c9', caller_name: 'demo' }]);
    });
    await t.actions.answerIncomingCall(call, open);
    expect(open).toHaveBeenCalledWith('c9', 'Mert');
    expect(t.engine.toggleCamera).toHaveBeenCalledWith(true);
    expect(t.state().voice).toMatchObject({ connected: true, conversationId: 'c9', cameraEnabled: true });
    expect(t.signals).toHaveLength(1);
  });

  it('a call whose room cannot be joined was accepted already; the callee is told why', async () => {
    const t = setup({ joinFails: () => new Error('down') });
    await t.actions.answerIncomingCall(call, async () => undefined);
    expect(t.signals).toEqual([{ action: 'accept', conversation_id: 'c9', caller_name: 'demo' }]);
    expect(t.state().toast).toEqual({ kind: 'error', text: 'Ses odasına bağlanılamadı.' });
    expect(t.state().voice.connected).toBe(false);
  });
});

describe('calls: a machine without a microphone', () => {
  const LISTEN_ONLY = 'Mikrofon bulunamadı; odaya yalnızca dinleyici olarak katıldın.';

  it.each([
    ['a voice channel', (t: ReturnType<typeof setup>) => t.actions.joinVoiceChannel('ch1', 'Lobi')],
    ['an answered call', (t: ReturnType<typeof setup>) => t.actions.answerIncomingCall({ conversationId: 'c9', callerId: 'u9', callerName: 'Mert', callerAvatar: null, video: false }, async () => undefined)],
  ])('joining %s stays in the room, muted, and says so once', async (_name, join) => {
    const t = setup({ microphone: noMicrophone });
    const toasts: unknown[] = [];
    t.store.subscribe((s, before) => s.toast !== before.toast && toasts.push(s.toast));
    await join(t);
    expect(t.state().voice).toMatchObject({ connected: true, muted: true });
    // Besides the announcement that the join started, which the join's own tests cover.
    expect(toasts.filter((toast) => (toast as { text: string }).text !== TEXTS.joining('Lobi'))).toEqual([{ kind: 'info', text: LISTEN_ONLY }]);
    // The channel sees the user muted from the start.
    expect(t.voiceStates.map((v) => (v as { muted: boolean }).muted)).toEqual(t.state().voice.channelId ? [true] : []);
  });

  it.each([
    ['missing', noMicrophone(), LISTEN_ONLY],
    ['refused', new DOMException('Permission denied', 'NotAllowedError'), 'Permission denied'],
    ['busy', new DOMException('Could not start audio source', 'NotReadableError'), 'Could not start audio source'],
  ])('a %s microphone is named in the note', async (_kind, error, text) => {
    const t = setup({ microphone: () => error });
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    expect(t.state().toast).toEqual({ kind: 'info', text });
  });

  it('a push-to-talk press that finds no microphone mutes the user once and tells the channel', async () => {
    const t = setup();
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    t.room().onMicrophoneUnavailable?.(noMicrophone());
    expect(t.state().voice.muted).toBe(true);
    expect(t.state().toast).toEqual({ kind: 'info', text: LISTEN_ONLY });
    expect(t.voiceStates.at(-1)).toMatchObject({ channel_id: 'ch1', muted: true });
  });

  it.each([
    ['still missing', noMicrophone(), 'Mikrofon açılamadı; susturulmuş olarak kalıyorsun.'],
    ['refused', new DOMException('Permission denied', 'NotAllowedError'), 'Permission denied'],
    ['anything else', new Error('engine gone'), 'Mikrofon durumu değiştirilemedi.'],
  ])('an unmute whose microphone is %s stays muted and says why, not the words of a join', async (_kind, error, text) => {
    const t = setup({ microphone: noMicrophone });
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    t.engine.setMuted.mockRejectedValueOnce(error);
    await t.actions.toggleMute();
    expect(t.state().voice.muted).toBe(true);
    expect(t.state().toast).toEqual({ kind: 'error', text });
  });
});

describe('calls: the push-to-talk key', () => {
  it.each([
    [true, 'playPttOn'],
    [false, 'playPttOff'],
  ] as const)('pressed %s: the room hears of it before the page records it or plays %s', (pressed, tone) => {
    const t = setup();
    const order: string[] = [];
    t.engine.setPttActive.mockImplementation((p: boolean) => void order.push(`room ${String(p)}, recorded ${String(t.state().voice.pttPressed)}`));
    t.tones[tone]!.mockImplementation(() => void order.push(`tone, recorded ${String(t.state().voice.pttPressed)}`));
    if (!pressed) t.state().patchVoice({ pttPressed: true });
    t.actions.pushToTalk(pressed);
    expect(order).toEqual([`room ${String(pressed)}, recorded ${String(!pressed)}`, `tone, recorded ${String(pressed)}`]);
  });
});

describe('calls: voice channels and switches', () => {
  it('joining applies the stored switches and tells the channel; leaving tells it with everything off', async () => {
    const t = setup();
    t.state().patchVoice({ muted: true, deafened: true });
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    expect(t.engine.join).toHaveBeenCalledWith(expect.anything(), expect.anything(), expect.objectContaining({ muted: true }));
    expect(t.engine.setDeafened).toHaveBeenCalledWith(true);
    expect(t.voiceStates).toEqual([{ channel_id: 'ch1', muted: true, deafened: true, streaming: false, stream_resolution: undefined }]);
    expect(t.state().toast).toEqual({ kind: 'success', text: 'Lobi ses odasına bağlanıldı.' });
    await t.actions.leaveVoice();
    expect(t.voiceStates.at(-1)).toEqual({ channel_id: 'ch1', muted: false, deafened: false, streaming: false, leave: true });
    expect(t.state().voice).toMatchObject({ connected: false, channelId: null, muted: true, deafened: true });
  });

  it('leaving a channel for a direct call takes the user out of the channel', async () => {
    const t = setup();
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    await t.actions.startDmCall('c1', 'Ayşe');
    expect(t.voiceStates.at(-1)).toEqual({ channel_id: 'ch1', muted: false, deafened: false, streaming: false, leave: true });
    expect(t.state().voice).toMatchObject({ channelId: null, conversationId: 'c1' });
  });

  it('a join replaced by a later one changes nothing and shows nothing after its start', async () => {
    const t = setup();
    t.engine.join.mockRejectedValueOnce(new JoinSuperseded());
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    expect(t.state().voice.connected).toBe(false);
    expect(t.state().toast).toEqual({ kind: 'info', text: TEXTS.joining('Lobi') });
    expect(t.voiceStates).toEqual([]);
  });

  it('a mute the room refuses goes back with a toast; in a direct call no voice state is sent', async () => {
    const t = setup();
    await t.actions.joinDmRoom('c1', 'Ayşe');
    t.engine.setMuted.mockRejectedValueOnce(new Error('device'));
    await t.actions.toggleMute();
    expect(t.state().voice.muted).toBe(false);
    expect(t.state().toast).toEqual({ kind: 'error', text: 'Mikrofon durumu değiştirilemedi.' });
    await t.actions.toggleMute();
    expect(t.state().voice.muted).toBe(true);
    expect(t.voiceStates).toEqual([]);
  });

  it("the browser's own stop of a screen share ends it in the state and tells the channel", async () => {
    const t = setup();
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    await t.actions.toggleScreenShare({ height: 1080, fps: 60, includeSystemAudio: true });
    expect(t.state().voice).toMatchObject({ streaming: true, streamResolution: '1080p60' });
    t.room().onScreenShareEnded?.();
    expect(t.state().voice).toMatchObject({ streaming: false, streamResolution: null });
    expect(t.voiceStates.at(-1)).toMatchObject({ channel_id: 'ch1', streaming: false });
  });
});

describe('calls: what the room panels hand to the room', () => {
  it.each([
    ['a board move', (t: ReturnType<typeof setup>) => t.actions.sendRoomCollab('ch1', 'xox_move', { cells: ['X', '', '', '', '', '', '', '', ''], xIsNext: false }), ['ch1', 'xox_move', { cells: ['X', '', '', '', '', '', '', '', ''], xIsNext: false }]],
    ['a cleared board', (t: ReturnType<typeof setup>) => t.actions.sendRoomCollab('dm-c1', 'whiteboard_clear', {}), ['dm-c1', 'whiteboard_clear', {}]],
    ['a laser point', (t: ReturnType<typeof setup>) => t.actions.sendRoomCollab('ch2', 'laser', { x: 12.5, y: 80 }), ['ch2', 'laser', { x: 12.5, y: 80 }]],
  ])('%s goes to the gateway for that room unchanged', (_name, act, sent) => {
    const t = setup();
    act(t);
    expect(t.collabs).toEqual([sent]);
  });

  it('a volume slider sets that one person in the room', () => {
    const t = setup();
    t.actions.setParticipantVolume('u2', 150);
    expect(t.engine.setParticipantVolume).toHaveBeenCalledWith('u2', 150);
    expect(t.engine.setParticipantVolume).toHaveBeenCalledTimes(1);
  });

  const device = (label: string): AudioDeviceEntry => ({ deviceId: label, label, kind: 'audioinput' });
  it.each([
    ['no devices', [], null],
    ['a plain headset', [device('USB Headset')], null],
    ['a headset in hands-free mode', [device('USB Headset'), device('WH-1000 Hands-Free AG Audio')], expect.stringContaining('(WH-1000 Hands-Free AG Audio)')],
  ])('the hands-free warning with %s comes from the devices the room lists', async (_name, devices, warning) => {
    const t = setup({ devices: async () => devices });
    await expect(t.actions.handsFreeWarning()).resolves.toEqual(warning);
    expect(t.engine.detectBluetoothHandsFreeWarning).toHaveBeenCalledWith(devices);
  });

  it('a device list that fails reaches the caller, with no warning made up', async () => {
    const t = setup({ devices: async () => Promise.reject(new Error('no permission')) });
    await expect(t.actions.handsFreeWarning()).rejects.toThrow('no permission');
    expect(t.engine.detectBluetoothHandsFreeWarning).not.toHaveBeenCalled();
  });
});

describe('calls: a join under way, and a room the media server ends', () => {
  type Setup = ReturnType<typeof setup>;
  /** A room join that hangs, as on a stalled network, until a leave replaces it (as the engine does). */
  const stallRoom = (t: Setup) => {
    let replaced!: () => void;
    t.engine.join.mockImplementationOnce(() => new Promise((_resolve, reject) => (replaced = () => reject(new JoinSuperseded()))));
    t.engine.leave.mockImplementationOnce(async () => {
      replaced();
      return undefined;
    });
  };

  it.each(['token', 'room'] as const)('a join stalled at its %s shows from the click, and leaving calls it off for good', async (stage) => {
    const tokenAnswer = deferred<TokenMeta>();
    const t = setup(stage === 'token' ? { tokens: () => tokenAnswer.promise } : {});
    if (stage === 'room') stallRoom(t);
    const joining = t.actions.joinVoiceChannel('ch1', 'Lobi');
    await vi.waitFor(() => expect(t.engine.join.mock.calls.length).toBe(stage === 'room' ? 1 : 0));
    expect(t.state().voice).toMatchObject({ joiningLabel: 'Lobi', connected: false });
    expect(t.state().toast).toEqual({ kind: 'info', text: 'Lobi ses odasına bağlanılıyor...' });
    await t.actions.leaveVoice();
    expect(t.state().voice.joiningLabel).toBeNull();
    tokenAnswer.resolve(token('channel:ch1'));
    await joining;
    expect(t.engine.join).toHaveBeenCalledTimes(stage === 'room' ? 1 : 0);
    expect(t.state().voice).toMatchObject({ joiningLabel: null, connected: false, channelId: null });
    expect(t.state().toast).toEqual({ kind: 'info', text: 'Lobi ses odasına bağlanılıyor...' });
    expect(t.voiceStates).toEqual([]);
  });

  it.each([
    ['a channel whose token is refused', { tokens: async () => Promise.reject(new Error('offline')) }, (t: Setup) => t.actions.joinVoiceChannel('ch1', 'Lobi'), 'Ses odasına bağlanılamadı.'],
    ['a channel whose room cannot be reached', { joinFails: () => new Error('no room') }, (t: Setup) => t.actions.joinVoiceChannel('ch1', 'Lobi'), 'Ses odasına bağlanılamadı.'],
    ['a call whose token is refused', { tokens: async () => Promise.reject(new Error('offline')) }, (t: Setup) => t.actions.startDmCall('c1', 'Ayşe'), 'Arama başlatılamadı.'],
    ['a call whose room cannot be reached', { joinFails: () => new Error('no room') }, (t: Setup) => t.actions.startDmCall('c1', 'Ayşe'), 'Arama başlatılamadı.'],
  ])('the join to %s ends showing why', async (_name, options: SetupOptions, join, text) => {
    const t = setup(options);
    await join(t);
    expect(t.state().voice).toMatchObject({ joiningLabel: null, connected: false });
    expect(t.state().toast).toEqual({ kind: 'error', text });
  });

  it('a joined room is shown as joined, with nothing left under way', async () => {
    const t = setup();
    await t.actions.startDmCall('c1', 'Ayşe');
    expect(t.state().voice).toMatchObject({ joiningLabel: null, connected: true, roomLabel: 'Ayşe' });
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    expect(t.state().voice).toMatchObject({ joiningLabel: null, connected: true, roomLabel: 'Lobi' });
  });

  it.each([
    ['elsewhere', 'Bu ses odasına başka bir cihazdan katıldın; buradaki bağlantı kapandı.'],
    ['removed', 'Ses odasından çıkarıldın.'],
    ['closed', 'Ses odası kapatıldı.'],
    ['lost', 'Ses odasıyla bağlantı koptu.'],
  ] as const)('a room ended by the media server (%s) goes from the dock with an error saying why', async (cause, text) => {
    const t = setup();
    await t.actions.joinVoiceChannel('ch1', 'Lobi');
    const told = [...t.voiceStates];
    t.room().onDisconnected(cause);
    expect(t.state().toast).toEqual({ kind: 'error', text });
    expect(t.state().voice.connected).toBe(false);
    // The service learns of it from the media server, not from this page.
    expect(t.voiceStates).toEqual(told);
  });

  it.each([
    ['a voice channel', (t: ReturnType<typeof setup>) => t.actions.joinVoiceChannel('ch1', 'Lobi')],
    ['a call', (t: ReturnType<typeof setup>) => t.actions.startDmCall('c1', 'Ayşe')],
  ])('a room ended before joining %s finished is never shown as joined, and says why', async (_what, join) => {
    const t = setup({ joinFails: () => new RoomDropped('elsewhere') });
    await join(t);
    expect(t.state().voice).toMatchObject({ connected: false, joiningLabel: null });
    expect(t.state().toast).toEqual({ kind: 'error', text: 'Bu ses odasına başka bir cihazdan katıldın; buradaki bağlantı kapandı.' });
    expect(t.signals).toEqual([]);
  });
});
