// Moving the user into and out of the one media room: voice channels, direct calls with their ringing,
// and the room's switches (microphone, deafen, camera, screen share, push-to-talk). The store's voice
// record describes the room; the media-room engine holds it; the gateway tells the others.

import type { RecordId, TokenMeta, UserRecord } from '../../api/records';
import type { GatewaySubscribe } from '../../gateway/dispatch';
import type { CallSignalFields, RoomCollabEvent, RoomCollabKind, RoomCollabPayloads, VoiceStateFields } from '../../gateway/gatewayMessages';
import { JoinSuperseded, RoomDropped, type AudioDeviceEntry, type MicTestOptions, type RoomCallbacks, type RoomDropCause, type ScreenShareRequest } from '../../media/MediaRoomEngine';
import { microphoneFailure } from '../../media/mediaRoomRules';
import type { ClientStoreApi, IncomingCall, OutgoingCall, VoiceState } from '../../store';

/** An outgoing call nobody answers is given up after this long; a ringing callee stops as long after. */
export const RING_TIMEOUT_MS = 30_000;

export const TEXTS = {
  joinFailed: 'Ses odasına bağlanılamadı.',
  callFailed: 'Arama başlatılamadı.',
  cameraFailed: 'Kamera açılamadı veya izin verilmedi.',
  shareFailed: 'Ekran paylaşımı başlatılamadı veya iptal edildi.',
  muteFailed: 'Mikrofon durumu değiştirilemedi.',
  listenOnly: 'Mikrofon bulunamadı; odaya yalnızca dinleyici olarak katıldın.',
  unmuteFailed: 'Mikrofon açılamadı; susturulmuş olarak kalıyorsun.',
  joined: (name: string) => `${name} ses odasına bağlanıldı.`,
  joining: (name: string) => `${name} ses odasına bağlanılıyor...`,
} as const;

/** Why the room the user was in ended, when the media server ended it. */
export const DROP_TEXTS: Record<RoomDropCause, string> = {
  elsewhere: 'Bu ses odasına başka bir cihazdan katıldın; buradaki bağlantı kapandı.',
  removed: 'Ses odasından çıkarıldın.',
  closed: 'Ses odası kapatıldı.',
  lost: 'Ses odasıyla bağlantı koptu.',
};

/**
 * Why the microphone stayed closed: a refusal in its own words, else the fallback (by default the
 * listen-only note a join gives).
 */
export function microphoneFailureText(error: unknown, fallback: string = TEXTS.listenOnly): string {
  const failure = microphoneFailure(error);
  const message = (error as { message?: unknown } | null)?.message;
  const words = typeof message === 'string' ? message.trim() : '';
  return failure && failure !== 'missing' && words ? words : fallback;
}

export interface CallEngine {
  join(token: TokenMeta, callbacks: RoomCallbacks, options: { pttMode: boolean; muted?: boolean; aiKeyboardFilter?: boolean }): Promise<void>;
  leave(): Promise<void>;
  setMuted(muted: boolean): Promise<void>;
  setDeafened(on: boolean): void;
  setPttActive(pressed: boolean): void;
  toggleCamera(on: boolean): Promise<boolean>;
  toggleScreenShare(on: boolean, request?: ScreenShareRequest): Promise<{ active: boolean; resolutionLabel: string | null }>;
  setParticipantVolume(identity: string, percent: number): void;
  listAudioDevices(): Promise<AudioDeviceEntry[]>;
  detectBluetoothHandsFreeWarning(devices: readonly AudioDeviceEntry[]): string | null;
  startMicTest(onLevel: (level: number) => void, options?: MicTestOptions): Promise<() => void>;
}

export interface CallTones {
  playVoiceJoin(entranceSound?: string): void;
  playVoiceLeave(): void;
  playMute(muted: boolean): void;
  playPttOn(): void;
  playPttOff(): void;
  startOutgoingRingback(): void;
  stopRingtone(): void;
  playCallConnectedChime(): void;
  playCallDeclined(): void;
  playSoundboardPad(pad: string): void;
}

export interface CallDeps {
  store: ClientStoreApi;
  api: {
    getVoiceChannelToken(channelId: RecordId): Promise<TokenMeta>;
    getDmCallToken(conversationId: RecordId): Promise<TokenMeta>;
  };
  engine: CallEngine;
  tones: CallTones;
  gateway: {
    sendVoiceState(fields: VoiceStateFields): void;
    sendCallSignal(fields: CallSignalFields): void;
    sendRoomCollab<K extends RoomCollabKind>(roomId: string, kind: K, payload: RoomCollabPayloads[K]): void;
    subscribe: GatewaySubscribe;
  };
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

const EMPTY_ROOM: Partial<VoiceState> = {
  connected: false,
  roomLabel: '',
  joiningLabel: null,
  channelId: null,
  conversationId: null,
  cameraEnabled: false,
  streaming: false,
  streamResolution: null,
  remoteMembers: [],
  screenShares: [],
  cameras: [],
};

/** What happened while a join was under way that its end must tell. */
interface JoinWatch {
  joining: boolean;
  /** The listen-only note, when the microphone could not be opened. */
  note: string | null;
}

const newJoinWatch = (): JoinWatch => ({ joining: true, note: null });

/** A room just joined: what the room reported while joining (members, shares) stays. */
const NEW_ROOM: Partial<VoiceState> = {
  connected: true,
  joiningLabel: null,
  channelId: null,
  conversationId: null,
  cameraEnabled: false,
  streaming: false,
  streamResolution: null,
};

/** The name a call carries: display name, else user name, else "Oyuncu". */
export const callerName = (user: UserRecord | null) => user?.display_name || user?.username || 'Oyuncu';

export function createCallActions(deps: CallDeps) {
  const store = () => deps.store.getState();
  const voice = () => store().voice;
  /** Each join and leave takes a new number; a join whose number is no longer current is dropped. */
  let attempt = 0;
  let ringTimer: unknown = null;

  function sendVoiceState(channelId: RecordId, fields: Partial<VoiceStateFields> = {}) {
    const v = voice();
    deps.gateway.sendVoiceState({ channel_id: channelId, muted: v.muted, deafened: v.deafened, streaming: v.streaming, stream_resolution: v.streamResolution, ...fields });
  }

  const sendLeave = (channelId: RecordId) => deps.gateway.sendVoiceState({ channel_id: channelId, muted: false, deafened: false, streaming: false, leave: true });

  function clearRingTimer() {
    if (ringTimer !== null) deps.clearTimer(ringTimer);
    ringTimer = null;
  }

  /** An outgoing call that ends before anybody answered is cancelled for the callee too. */
  function abandonOutgoingCall() {
    const call = store().outgoingCall;
    clearRingTimer();
    if (!call) return;
    deps.tones.stopRingtone();
    deps.gateway.sendCallSignal({ action: 'cancel', conversation_id: call.conversationId });
    store().setOutgoingCall(null);
  }

  /**
   * A microphone that cannot be opened leaves the user in the room, muted. While joining, the note
   * waits for the join to end (it takes the join's toast); later (a push-to-talk press) it shows at once.
   */
  function microphoneUnavailable(watch: JoinWatch, error: unknown) {
    store().patchVoice({ muted: true });
    const text = microphoneFailureText(error);
    if (watch.joining) {
      watch.note = text;
      return;
    }
    store().showToast('info', text);
    const v = voice();
    if (v.connected && v.channelId) sendVoiceState(v.channelId);
  }

  function roomCallbacks(watch: JoinWatch, onParticipants?: (count: number) => void): RoomCallbacks {
    return {
      onMicrophoneUnavailable: (error) => microphoneUnavailable(watch, error),
      onParticipantsChanged: (remoteMembers) => {
        store().patchVoice({ remoteMembers });
        onParticipants?.(remoteMembers.length);
      },
      onScreenSharesChanged: (screenShares) => store().patchVoice({ screenShares }),
      onCamerasChanged: (cameras) => store().patchVoice({ cameras }),
      // The media server ended the room (the user's own leave never comes here): the dock goes, and
      // the user is told why, since nothing they did explains it.
      onDisconnected: (cause) => {
        abandonOutgoingCall();
        deps.tones.stopRingtone();
        store().patchVoice({ connected: false, cameraEnabled: false, streaming: false, streamResolution: null, screenShares: [], cameras: [] });
        store().showToast('error', DROP_TEXTS[cause]);
      },
      onScreenShareEnded: () => {
        store().patchVoice({ streaming: false, streamResolution: null });
        const channelId = voice().channelId;
        if (channelId) sendVoiceState(channelId);
      },
    };
  }

  /** A join that failed; a room the media server ended meanwhile says why, in a drop's own words. */
  function showJoinFailure(error: unknown, fallback: string) {
    if (error instanceof RoomDropped) store().showToast('error', DROP_TEXTS[error.reason]);
    else store().showFailure(error, fallback);
  }

  /** Joins a room with the stored switches; false when a later join or leave replaced this one. */
  async function enterRoom(token: TokenMeta, callbacks: RoomCallbacks, current: () => boolean): Promise<boolean> {
    const v = voice();
    try {
      await deps.engine.join(token, callbacks, { pttMode: v.pttEnabled, muted: v.muted, aiKeyboardFilter: v.aiKeyboardFilter });
    } catch (error) {
      if (error instanceof JoinSuperseded) return false;
      throw error;
    }
    if (!current()) return false;
    if (voice().deafened) deps.engine.setDeafened(true);
    return true;
  }

  /**
   * A join that failed: the room the user was in is gone too (the engine leaves it before joining),
   * and the store follows.
   */
  function forgetPreviousRoom(previousChannel: RecordId | null) {
    if (!voice().connected) {
      store().patchVoice({ joiningLabel: null });
      return;
    }
    store().patchVoice(EMPTY_ROOM);
    if (previousChannel) sendLeave(previousChannel);
  }

  /**
   * From the click on, the dock shows the join under way with a way to call it off (leaving), and
   * the polite toast region says so: a stalled network takes up to the token's time limit to fail.
   * A later join or leave replaces the mark; the join's own end clears it.
   */
  function markJoining(label: string) {
    store().patchVoice({ joiningLabel: label });
  }

  async function joinVoiceChannel(channelId: RecordId, channelName: string): Promise<void> {
    const mine = ++attempt;
    const current = () => mine === attempt;
    abandonOutgoingCall();
    const previousChannel = voice().channelId;
    markJoining(channelName);
    store().showToast('info', TEXTS.joining(channelName));
    let token: TokenMeta;
    try {
      token = await deps.api.getVoiceChannelToken(channelId);
    } catch (error) {
      if (!current()) return;
      store().patchVoice({ joiningLabel: null });
      store().showFailure(error, TEXTS.joinFailed);
      return;
    }
    if (!current()) return;
    const watch = newJoinWatch();
    try {
      if (!(await enterRoom(token, roomCallbacks(watch), current))) return;
    } catch (error) {
      forgetPreviousRoom(previousChannel);
      showJoinFailure(error, TEXTS.joinFailed);
      return;
    } finally {
      watch.joining = false;
    }
    deps.tones.playVoiceJoin(voice().entranceSound);
    store().patchVoice({ ...NEW_ROOM, roomLabel: channelName, channelId, tokenMeta: token });
    sendVoiceState(channelId, { streaming: false, stream_resolution: undefined });
    if (watch.note) store().showToast('info', watch.note);
    else store().showToast('success', TEXTS.joined(channelName));
  }

  async function leaveVoice(): Promise<void> {
    attempt += 1;
    // A join called off is off at once, even while the room it had reached still closes.
    store().patchVoice({ joiningLabel: null });
    abandonOutgoingCall();
    const channelId = voice().channelId;
    deps.tones.playVoiceLeave();
    await deps.engine.leave();
    store().patchVoice(EMPTY_ROOM);
    if (channelId) sendLeave(channelId);
  }

  /** Joins a call's room; false when replaced by a later join or leave. Failures reach the caller. */
  async function joinDmRoom(conversationId: RecordId, label: string, video = false): Promise<boolean> {
    const mine = ++attempt;
    const current = () => mine === attempt;
    const outgoing = store().outgoingCall;
    if (outgoing && outgoing.conversationId !== conversationId) abandonOutgoingCall();
    const previousChannel = voice().connected ? voice().channelId : null;
    markJoining(label);
    let token: TokenMeta;
    try {
      token = await deps.api.getDmCallToken(conversationId);
    } catch (error) {
      if (current()) store().patchVoice({ joiningLabel: null });
      throw error;
    }
    if (!current()) return false;
    const watch = newJoinWatch();
    const callbacks = roomCallbacks(watch, (count) => {
      const call = store().outgoingCall;
      if (count > 0 && call?.conversationId === conversationId) {
        clearRingTimer();
        deps.tones.playCallConnectedChime();
        store().setOutgoingCall(null);
      }
    });
    let joined: boolean;
    try {
      joined = await enterRoom(token, callbacks, current);
    } catch (error) {
      forgetPreviousRoom(previousChannel);
      throw error;
    } finally {
      watch.joining = false;
    }
    if (!joined) return false;
    if (watch.note) store().showToast('info', watch.note);
    // The channel the user left for this call must not keep showing them.
    if (previousChannel) sendLeave(previousChannel);
    let cameraEnabled = false;
    if (video) cameraEnabled = await deps.engine.toggleCamera(true).catch(() => false);
    if (!current()) return false;
    store().patchVoice({ ...NEW_ROOM, roomLabel: label, conversationId, tokenMeta: token, cameraEnabled });
    return true;
  }

  async function startDmCall(conversationId: RecordId, label: string, video = false): Promise<void> {
    try {
      if (!(await joinDmRoom(conversationId, label, video))) return;
    } catch (error) {
      deps.tones.stopRingtone();
      showJoinFailure(error, TEXTS.callFailed);
      return;
    }
    // Somebody may already be waiting in the room: then the call is simply on.
    if (voice().remoteMembers.length > 0) return;
    const call: OutgoingCall = { conversationId, targetLabel: label, video };
    store().setOutgoingCall(call);
    deps.tones.startOutgoingRingback();
    const user = store().user;
    deps.gateway.sendCallSignal({ action: 'ring', conversation_id: conversationId, caller_name: callerName(user), caller_avatar: user?.avatar_url ?? null, video });
    clearRingTimer();
    ringTimer = deps.setTimer(() => {
      ringTimer = null;
      // Only this call: a later call to the same person has its own timer.
      if (store().outgoingCall !== call) return;
      deps.tones.stopRingtone();
      deps.gateway.sendCallSignal({ action: 'cancel', conversation_id: conversationId });
      store().setOutgoingCall(null);
    }, RING_TIMEOUT_MS);
  }

  /** The ringing overlay's İptal: the callee stops ringing and the room is left. */
  async function cancelOutgoingCall(): Promise<void> {
    abandonOutgoingCall();
    await leaveVoice();
  }

  function declineIncomingCall(call: IncomingCall): void {
    deps.tones.playCallDeclined();
    deps.gateway.sendCallSignal({ action: 'decline', conversation_id: call.conversationId });
    if (store().incomingCall === call) store().setIncomingCall(null);
  }

  /**
   * Accepts first, then joins: the caller hears of the answer (chime and toast) before the callee shows
   * up in the room, which would otherwise end the ringing without them.
   */
  async function answerIncomingCall(call: IncomingCall, openConversation: (conversationId: RecordId, label: string) => Promise<void>): Promise<void> {
    deps.tones.playCallConnectedChime();
    if (store().incomingCall === call) store().setIncomingCall(null);
    deps.gateway.sendCallSignal({ action: 'accept', conversation_id: call.conversationId, caller_name: callerName(store().user) });
    store().setActiveServer(null, null);
    await openConversation(call.conversationId, call.callerName);
    try {
      await joinDmRoom(call.conversationId, call.callerName, call.video);
    } catch (error) {
      showJoinFailure(error, TEXTS.joinFailed);
    }
  }

  async function toggleMute(): Promise<void> {
    const muted = !voice().muted;
    store().patchVoice({ muted });
    deps.tones.playMute(muted);
    try {
      await deps.engine.setMuted(muted);
    } catch (error) {
      store().patchVoice({ muted: !muted });
      // The user is already in the room: an unmute that finds no microphone says that it stayed
      // closed, not the words of a join.
      store().showToast('error', microphoneFailure(error) ? microphoneFailureText(error, TEXTS.unmuteFailed) : TEXTS.muteFailed);
      return;
    }
    const v = voice();
    if (v.connected && v.channelId) sendVoiceState(v.channelId);
  }

  function toggleDeafen(): void {
    const deafened = !voice().deafened;
    store().patchVoice({ deafened });
    deps.tones.playMute(deafened);
    deps.engine.setDeafened(deafened);
  }

  async function toggleCamera(): Promise<void> {
    try {
      const cameraEnabled = await deps.engine.toggleCamera(!voice().cameraEnabled);
      store().patchVoice({ cameraEnabled });
    } catch {
      store().showToast('error', TEXTS.cameraFailed);
    }
  }

  async function toggleScreenShare(request?: ScreenShareRequest): Promise<void> {
    try {
      const result = await deps.engine.toggleScreenShare(!voice().streaming, request);
      store().patchVoice({ streaming: result.active, streamResolution: result.resolutionLabel });
    } catch {
      store().showToast('error', TEXTS.shareFailed);
      return;
    }
    const channelId = voice().channelId;
    if (channelId) sendVoiceState(channelId);
  }

  /** Sign-out or an account switch: nothing of this account's calls may go on ringing. */
  function dropCalls(): void {
    abandonOutgoingCall();
    deps.tones.stopRingtone();
    store().setIncomingCall(null);
  }

  /** The room goes with the session; without a room only a join in flight is stopped. */
  async function leaveRoomForSessionEnd(): Promise<void> {
    if (voice().connected) {
      await leaveVoice();
      return;
    }
    attempt += 1;
    store().patchVoice({ joiningLabel: null });
    await deps.engine.leave();
  }

  /**
   * The host's push-to-talk key: handed to the room first, so the microphone starts opening before
   * the page records the press (and redraws) and plays its tone.
   */
  function pushToTalk(pressed: boolean): void {
    deps.engine.setPttActive(pressed);
    store().patchVoice({ pttPressed: pressed });
    if (pressed) deps.tones.playPttOn();
    else deps.tones.playPttOff();
  }

  /** A shared activity of a room (a move, a stroke, a pointer, a video) goes to everyone in it. */
  function sendRoomCollab<K extends RoomCollabKind>(roomId: string, kind: K, payload: RoomCollabPayloads[K]): void {
    deps.gateway.sendRoomCollab(roomId, kind, payload);
  }

  /** Every room's shared activities as they arrive, until the answered function is called. */
  function onRoomCollab(listener: (event: RoomCollabEvent) => void): () => void {
    return deps.gateway.subscribe('room.collab', listener);
  }

  /** A soundboard pad heard here: the presser's own, or one pressed by another in the room. */
  function playSoundboardPad(pad: string): void {
    deps.tones.playSoundboardPad(pad);
  }

  /** The welcome card's microphone check, with the keyboard-noise filter on; answers what ends it. */
  function startMicCheck(onLevel: (level: number) => void): Promise<() => void> {
    return deps.engine.startMicTest(onLevel, { aiKeyboardFilter: true });
  }

  /** How loud one person of the room is heard here, in percent. */
  function setParticipantVolume(identity: string, percent: number): void {
    deps.engine.setParticipantVolume(identity, percent);
  }

  /** The warning for a Bluetooth headset in its low-quality hands-free mode, else null. */
  async function handsFreeWarning(): Promise<string | null> {
    return deps.engine.detectBluetoothHandsFreeWarning(await deps.engine.listAudioDevices());
  }

  return {
    /** The store these actions change; the call overlays and the voice dock read the same one. */
    store: deps.store,
    joinVoiceChannel,
    leaveVoice,
    joinDmRoom,
    startDmCall,
    cancelOutgoingCall,
    declineIncomingCall,
    answerIncomingCall,
    toggleMute,
    toggleDeafen,
    toggleCamera,
    toggleScreenShare,
    pushToTalk,
    sendRoomCollab,
    onRoomCollab,
    playSoundboardPad,
    startMicCheck,
    setParticipantVolume,
    handsFreeWarning,
    dropCalls,
    leaveRoomForSessionEnd,
  };
}

export type CallActions = ReturnType<typeof createCallActions>;
