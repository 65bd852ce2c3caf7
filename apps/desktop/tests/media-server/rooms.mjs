import { clearInterval, setInterval } from 'node:timers';
import { randomBytes } from 'node:crypto';
import {
  ClientConfiguration,
  DataPacket,
  DataPacket_Kind,
  DisconnectReason,
  JoinResponse,
  LeaveRequest,
  LeaveRequest_Action,
  ParticipantInfo,
  ParticipantInfo_State,
  ParticipantPermission,
  ReconnectResponse,
  Room,
  ServerInfo,
  ServerInfo_Edition,
  SessionDescription,
  SignalRequest,
  SignalResponse,
  SignalTarget,
  SpeakerInfo,
  SubscribedQuality,
  TrackInfo,
  TrackSource,
  TrackType,
  protoInt64,
} from '@livekit/protocol';
import { MediaStream } from 'werift';
import { AUDIO_LEVEL_URI, bundleAsOffered, codecsPreferred, createPeer, dtxAnswered, inactiveSectionsKept, isSending, mediaSections } from './peer.mjs';
import { SpeakingMeter, linearLevel, readAudioLevel } from './audioLevel.mjs';
import { createLayerFilter, createSimulcastForwarder, layerFor, ridOf, wantedQualities } from './cameraLayers.mjs';

/** Video codecs the server's connections answer with (see createPeer); a publisher's choice among them is honoured. */
const ANSWERED_VIDEO_CODECS = ['vp9', 'vp8', 'h264'];
/** Protocol version the server speaks; the client enables its features from it. */
const PROTOCOL = 16;
/** How long a participant whose signal socket dropped is kept for a resume. */
const RESUME_WINDOW_MS = 20_000;
/** How often speaking states are compared and changes sent. */
const SPEAKER_TICK_MS = 100;
/** How long a subscriber waits for its answer before the next offer may go. */
const ANSWER_TIMEOUT_MS = 10_000;

const sid = (/** @type {string} */ prefix) => `${prefix}_${randomBytes(9).toString('base64url').replace(/[-_]/g, 'x')}`;

/**
 * A published track: packets of the publisher (or of the echo participant) go to every listener.
 * @typedef {object} PublishedTrack
 * @property {string} sid
 * @property {string} cid
 * @property {Participant} owner
 * @property {'audio' | 'video'} kind
 * @property {TrackInfo} info
 * @property {boolean} active the media has arrived and can be subscribed to
 * @property {Set<(packet: import('werift').RtpPacket, level: number | null, rid?: string) => void>} listeners
 * @property {SpeakingMeter} meter
 * @property {{ packetsIn: number, bytesIn: number, byEncoding: Map<string, number> }} counters packets and bytes of the default encoding; packets of every encoding by rid
 * @property {() => void} requestKeyframe asks for a key frame of the default encoding
 * @property {Map<string, () => void>} keyframeRequests asks for a key frame of one encoding, by rid
 * @property {() => void} [dispose]
 * @property {string} [forwardedRid] the default encoding: the first that arrived (empty without simulcast)
 * @property {boolean} [simulcast] sent as several encodings, known as the first of them is announced
 * @property {string} [codec] the video codec the publisher asked for (such as vp9)
 * @property {string} [answeredMime] the codec the publisher asked for and the answer names first
 * @property {{ quality: number, enabled: boolean }[]} [toldLayers] the layers its publisher was last told are wanted
 */

/**
 * A forwarded track on a subscriber's connection.
 * @typedef {object} Subscription
 * @property {PublishedTrack} track
 * @property {import('werift').RTCRtpTransceiver} transceiver
 * @property {(packet: import('werift').RtpPacket, level: number | null, rid?: string) => void} forward
 * @property {number} packetsOut
 * @property {ReturnType<typeof createSimulcastForwarder> | null} encodings the encoding forwarded, for video
 * @property {ReturnType<typeof createLayerFilter> | null} layers the layer choice, for a VP9 camera with spatial layers
 */

/**
 * @typedef {object} Participant
 * @property {string} sid
 * @property {string} identity
 * @property {string} name
 * @property {RoomState} room
 * @property {number} version
 * @property {number} joinedAt
 * @property {boolean} virtual the echo participant: no signal, no connections
 * @property {import('ws').WebSocket | null} ws
 * @property {import('werift').RTCPeerConnection | null} publisher
 * @property {import('werift').RTCPeerConnection | null} subscriber
 * @property {Map<string, PublishedTrack>} tracks
 * @property {Map<string, Subscription>} subscriptions by track sid
 * @property {{ running: boolean, again: boolean, offerId: number, answered: ((value?: unknown) => void) | null }} negotiation
 * @property {Map<string, import('werift').RTCDataChannel>} downChannels the subscriber connection's data channels by label
 * @property {ReturnType<typeof setTimeout> | null} resumeTimer
 * @property {boolean} speaking
 * @property {boolean} gone
 * @property {number} videoLoss video packets still to be lost on their way to this participant
 * @property {number} smallEncodingsLostMs how long the packets of this publisher's next camera's smaller encodings are lost
 */

/**
 * @typedef {object} RoomState
 * @property {string} name
 * @property {string} sid
 * @property {number} createdAt
 * @property {Map<string, Participant>} participants by sid
 * @property {ReturnType<typeof setInterval>} speakerTimer
 */

/** @param {SignalResponse['message']} message */
const encode = (message) => new SignalResponse({ message }).toBinary();

/**
 * The rooms of one media server and everything that happens in them.
 * @param {{ log?: (line: string) => void, echo?: { room: string, delayMs: number }, onAudioPacket?: (identity: string, level: number | null) => void, onAudioForward?: (from: string, to: string, level: number | null, rtpTimestamp: number) => void }} [options]
 */
export function createRooms(options = {}) {
  const log = options.log ?? (() => {});
  const onAudioPacket = options.onAudioPacket;
  const onAudioForward = options.onAudioForward;
  /** @type {Map<string, RoomState>} */
  const rooms = new Map();

  /** @param {string} name */
  function roomNamed(name) {
    let room = rooms.get(name);
    if (!room) {
      room = { name, sid: sid('RM'), createdAt: Date.now(), participants: new Map(), speakerTimer: setInterval(() => tickSpeakers(room), SPEAKER_TICK_MS) };
      room.speakerTimer.unref();
      rooms.set(name, room);
      if (options.echo?.room === name) addEchoParticipant(room, options.echo.delayMs);
    }
    return room;
  }

  /** @param {Participant} p @param {SignalResponse['message']} message */
  function send(p, message) {
    if (p.ws?.readyState === p.ws?.OPEN) p.ws?.send(encode(message));
  }

  /** @param {PublishedTrack} track */
  const trackInfo = (track) => track.info;

  /** @param {Participant} p */
  function participantInfo(p) {
    return new ParticipantInfo({
      sid: p.sid,
      identity: p.identity,
      name: p.name,
      state: p.gone ? ParticipantInfo_State.DISCONNECTED : ParticipantInfo_State.ACTIVE,
      tracks: [...p.tracks.values()].filter((t) => t.active).map(trackInfo),
      joinedAt: protoInt64.parse(Math.floor(p.joinedAt / 1000)),
      joinedAtMs: protoInt64.parse(p.joinedAt),
      version: p.version,
      isPublisher: p.tracks.size > 0,
      permission: new ParticipantPermission({ canSubscribe: true, canPublish: true, canPublishData: true }),
    });
  }

  /** Tells everybody else in the room what changed about a participant. @param {Participant} p */
  function announce(p) {
    p.version += 1;
    const info = participantInfo(p);
    for (const other of p.room.participants.values()) {
      if (other !== p) send(other, { case: 'update', value: { participants: [info] } });
    }
  }

  const roomInfo = (/** @type {RoomState} */ room) =>
    new Room({
      sid: room.sid,
      name: room.name,
      creationTime: protoInt64.parse(Math.floor(room.createdAt / 1000)),
      creationTimeMs: protoInt64.parse(room.createdAt),
      numParticipants: room.participants.size,
    });

  const serverInfo = () => new ServerInfo({ edition: ServerInfo_Edition.Standard, version: '1.9.0', protocol: PROTOCOL, nodeId: 'tomiza-test' });

  // ---- joining, resuming, leaving -------------------------------------------------------------

  /**
   * A signal socket opened with a valid grant: a new participant, or a resume of one whose socket dropped.
   * @param {import('ws').WebSocket} ws
   * @param {import('./roomToken.mjs').RoomGrant} grant
   * @param {URLSearchParams} query
   */
  function attach(ws, grant, query) {
    let room = roomNamed(grant.room);
    const resumeSid = query.get('reconnect') === '1' ? query.get('sid') : null;
    const existing = resumeSid ? room.participants.get(resumeSid) : undefined;
    if (existing && existing.identity === grant.identity && !existing.gone) {
      resume(existing, ws);
      return;
    }
    if (resumeSid) {
      // Nothing to resume: the client must join afresh.
      ws.send(encode({ case: 'leave', value: new LeaveRequest({ canReconnect: true, reason: DisconnectReason.STATE_MISMATCH, action: LeaveRequest_Action.RECONNECT }) }));
      ws.close();
      return;
    }
    for (const other of [...room.participants.values()]) {
      if (other.identity === grant.identity && !other.virtual) remove(other, DisconnectReason.DUPLICATE_IDENTITY);
    }
    // The participant replaced may have been the last one, and the room closed with it: the newcomer
    // joins the room as it is now, a fresh one then.
    room = roomNamed(grant.room);
    const p = newParticipant(room, grant.identity, grant.name, false);
    p.ws = ws;
    bindSocket(p, ws);
    setUpConnections(p);
    room.participants.set(p.sid, p);
    send(p, {
      case: 'join',
      value: new JoinResponse({
        room: roomInfo(room),
        participant: participantInfo(p),
        otherParticipants: [...room.participants.values()].filter((o) => o !== p).map(participantInfo),
        serverVersion: '1.9.0',
        subscriberPrimary: false,
        clientConfiguration: new ClientConfiguration({}),
        pingTimeout: 15,
        pingInterval: 5,
        serverInfo: serverInfo(),
      }),
    });
    announce(p);
    // Speakers are sent as changes; a newcomer needs to know who already speaks.
    const speaking = [...room.participants.values()].filter((o) => o.speaking);
    if (speaking.length > 0) send(p, { case: 'speakersChanged', value: { speakers: speaking.map((o) => new SpeakerInfo({ sid: o.sid, level: 0.5, active: true })) } });
    log(`join ${room.name} ${p.identity} (${p.sid})`);
    for (const other of room.participants.values()) {
      for (const track of other.tracks.values()) if (other !== p && track.active) subscribe(p, track);
    }
  }

  /** @param {RoomState} room @param {string} identity @param {string} name @param {boolean} virtual @returns {Participant} */
  function newParticipant(room, identity, name, virtual) {
    return {
      sid: sid('PA'),
      identity,
      name,
      room,
      version: 0,
      joinedAt: Date.now(),
      virtual,
      ws: null,
      publisher: null,
      subscriber: null,
      tracks: new Map(),
      subscriptions: new Map(),
      negotiation: { running: false, again: false, offerId: 0, answered: null },
      downChannels: new Map(),
      resumeTimer: null,
      speaking: false,
      gone: false,
      videoLoss: 0,
      smallEncodingsLostMs: 0,
    };
  }

  /** @param {Participant} p @param {import('ws').WebSocket} ws */
  function resume(p, ws) {
    if (p.resumeTimer) clearTimeout(p.resumeTimer);
    p.resumeTimer = null;
    const old = p.ws;
    p.ws = ws;
    if (old && old !== ws) old.terminate();
    bindSocket(p, ws);
    send(p, { case: 'reconnect', value: new ReconnectResponse({ clientConfiguration: new ClientConfiguration({}), serverInfo: serverInfo() }) });
    // What was told while the socket was away never arrived.
    for (const track of p.tracks.values()) {
      track.toldLayers = undefined;
      tellWantedLayers(track);
    }
    log(`resume ${p.room.name} ${p.identity}`);
  }

  /** @param {Participant} p @param {import('ws').WebSocket} ws */
  function bindSocket(p, ws) {
    ws.on('message', (data, isBinary) => {
      if (p.ws !== ws) return;
      void handleRequest(p, data, isBinary).catch((error) => log(`signal error ${p.identity}: ${error?.message ?? error}`));
    });
    ws.on('close', () => {
      if (p.ws !== ws || p.gone) return;
      p.ws = null;
      // A dropped socket may come back with a resume; until then the media keeps flowing.
      p.resumeTimer = setTimeout(() => remove(p, DisconnectReason.SIGNAL_CLOSE), RESUME_WINDOW_MS);
      p.resumeTimer.unref();
    });
  }

  /**
   * @param {Participant} p
   * @param {number} reason
   */
  function remove(p, reason) {
    if (p.gone) return;
    if (p.resumeTimer) clearTimeout(p.resumeTimer);
    if (p.ws) {
      send(p, { case: 'leave', value: new LeaveRequest({ canReconnect: false, reason, action: LeaveRequest_Action.DISCONNECT }) });
      p.ws.close();
    }
    p.gone = true;
    for (const track of [...p.tracks.values()]) unpublish(track, false);
    for (const subscription of p.subscriptions.values()) subscription.track.listeners.delete(subscription.forward);
    const watched = [...p.subscriptions.values()].map((subscription) => subscription.track);
    p.subscriptions.clear();
    void p.publisher?.close().catch(() => {});
    void p.subscriber?.close().catch(() => {});
    p.room.participants.delete(p.sid);
    for (const track of watched) tellWantedLayers(track);
    announce(p);
    log(`leave ${p.room.name} ${p.identity} (${DisconnectReason[reason] ?? reason})`);
    const people = [...p.room.participants.values()].filter((o) => !o.virtual);
    if (people.length === 0) closeRoom(p.room);
  }

  /** @param {RoomState} room */
  function closeRoom(room) {
    for (const p of [...room.participants.values()]) {
      if (p.virtual) {
        p.gone = true;
        for (const track of p.tracks.values()) track.dispose?.();
      } else remove(p, DisconnectReason.ROOM_DELETED);
    }
    clearInterval(room.speakerTimer);
    rooms.delete(room.name);
  }

  // ---- signal requests ------------------------------------------------------------------------

  /** @param {Participant} p @param {import('ws').RawData} data @param {boolean} isBinary */
  async function handleRequest(p, data, isBinary) {
    const bytes = Array.isArray(data) ? Buffer.concat(data) : Buffer.from(/** @type {ArrayBuffer} */ (data));
    const request = isBinary ? SignalRequest.fromBinary(bytes) : SignalRequest.fromJsonString(bytes.toString('utf8'), { ignoreUnknownFields: true });
    const message = request.message;
    switch (message.case) {
      case 'offer':
        await answerPublisher(p, message.value);
        return;
      case 'answer':
        await p.subscriber?.setRemoteDescription({ type: 'answer', sdp: message.value.sdp });
        fixSenderCodecs(p);
        p.negotiation.answered?.();
        return;
      case 'trickle': {
        const init = JSON.parse(message.value.candidateInit || '{}');
        const pc = message.value.target === SignalTarget.SUBSCRIBER ? p.subscriber : p.publisher;
        if (init?.candidate) await pc?.addIceCandidate(init).catch(() => {});
        return;
      }
      case 'addTrack':
        addTrack(p, message.value);
        return;
      case 'mute': {
        const track = p.tracks.get(message.value.sid);
        if (track && track.info.muted !== message.value.muted) {
          track.info.muted = message.value.muted;
          if (track.active) announce(p);
        }
        return;
      }
      case 'trackSetting':
        chooseLayers(p, message.value);
        return;
      case 'leave':
        remove(p, DisconnectReason.CLIENT_INITIATED);
        return;
      case 'ping':
        send(p, { case: 'pong', value: protoInt64.parse(Date.now()) });
        return;
      case 'pingReq':
        send(p, { case: 'pongResp', value: { lastPingTimestamp: message.value.timestamp, timestamp: protoInt64.parse(Date.now()) } });
        return;
      default:
        // Publishers' layer updates, metadata and sync reports change nothing here.
        return;
    }
  }

  /** @param {Participant} p */
  function setUpConnections(p) {
    const publisher = createPeer();
    const subscriber = createPeer();
    p.publisher = publisher;
    p.subscriber = subscriber;
    const trickle = (/** @type {import('werift').RTCPeerConnection} */ pc, /** @type {number} */ target) =>
      pc.onIceCandidate.subscribe((candidate) => {
        if (candidate) send(p, { case: 'trickle', value: { candidateInit: JSON.stringify(candidate.toJSON()), target } });
      });
    trickle(publisher, SignalTarget.PUBLISHER);
    trickle(subscriber, SignalTarget.SUBSCRIBER);
    publisher.onDataChannel.subscribe((channel) => {
      channel.onMessage.subscribe((data) => {
        if (Buffer.isBuffer(data)) relayData(p, data, channel.label);
      });
    });
    // The server's own channels on the subscriber connection carry data from the others.
    for (const [label, init] of /** @type {const} */ ([['_reliable', { ordered: true }], ['_lossy', { ordered: false, maxRetransmits: 0 }]])) {
      p.downChannels.set(label, subscriber.createDataChannel(label, init));
    }
    publisher.onRemoteTransceiverAdded.subscribe((transceiver) => {
      transceiver.onTrack.subscribe((mediaTrack) => void mediaArrived(p, transceiver, mediaTrack));
    });
    negotiateSubscriber(p);
  }

  /** @param {Participant} p @param {SessionDescription} offer */
  async function answerPublisher(p, offer) {
    const pc = p.publisher;
    if (!pc) return;
    const offered = mediaSections(offer.sdp);
    const trackOf = (/** @type {{ trackId: string | null }} */ section) => [...p.tracks.values()].find((t) => t.cid === section.trackId);
    /** @type {Map<string, string>} */
    const codecs = new Map();
    for (const section of offered) {
      const track = trackOf(section);
      const wanted = track?.codec?.toLowerCase();
      if (!track || section.kind !== 'video' || !wanted || !ANSWERED_VIDEO_CODECS.includes(wanted)) continue;
      codecs.set(section.mid, wanted);
      // Known before the offer is applied, which already announces the offer's tracks.
      track.answeredMime = `video/${wanted}`;
    }
    await pc.setRemoteDescription({ type: 'offer', sdp: offer.sdp });
    const answer = await pc.createAnswer();
    await pc.setLocalDescription(answer);
    const dtx = new Set(
      offered
        .filter((section) => section.kind === 'audio' && trackOf(section)?.info.disableDtx === false)
        .map((section) => section.mid),
    );
    const sdp = codecsPreferred(dtxAnswered(bundleAsOffered(pc.localDescription?.sdp ?? answer.sdp, offer.sdp), dtx), codecs);
    send(p, { case: 'answer', value: new SessionDescription({ type: 'answer', sdp, id: offer.id }) });
    // A section that stopped sending (or was stopped) is a track the client took back.
    const sending = new Set(offered.filter(isSending).map((s) => s.trackId));
    for (const track of [...p.tracks.values()]) {
      if (track.active && !sending.has(track.cid)) unpublish(track, true);
    }
  }

  /** @param {Participant} p @param {import('@livekit/protocol').AddTrackRequest} request */
  function addTrack(p, request) {
    const kind = request.type === TrackType.AUDIO ? 'audio' : 'video';
    const info = new TrackInfo({
      sid: sid('TR'),
      type: request.type,
      name: request.name,
      muted: request.muted,
      width: request.width,
      height: request.height,
      simulcast: request.layers.length > 1,
      disableDtx: request.disableDtx,
      source: request.source,
      layers: request.layers,
      stereo: request.stereo,
      disableRed: true,
      stream: request.stream,
    });
    const track = newTrack(p, request.cid, kind, info);
    const codec = request.simulcastCodecs[0]?.codec;
    if (codec) track.codec = codec;
    p.tracks.set(info.sid, track);
    send(p, { case: 'trackPublished', value: { cid: request.cid, track: info } });
  }

  /** @param {Participant} owner @param {string} cid @param {'audio' | 'video'} kind @param {TrackInfo} info @returns {PublishedTrack} */
  function newTrack(owner, cid, kind, info) {
    return {
      sid: info.sid,
      cid,
      owner,
      kind,
      info,
      active: false,
      listeners: new Set(),
      meter: new SpeakingMeter(),
      counters: { packetsIn: 0, bytesIn: 0, byEncoding: new Map() },
      requestKeyframe: () => {},
      keyframeRequests: new Map(),
    };
  }

  /**
   * Media of a publisher's section arrived: the section's msid names the track the client added.
   * @param {Participant} p
   * @param {import('werift').RTCRtpTransceiver} transceiver
   * @param {import('werift').MediaStreamTrack} mediaTrack
   */
  async function mediaArrived(p, transceiver, mediaTrack) {
    const remote = p.publisher?.remoteDescription?.sdp ?? '';
    const section = mediaSections(remote).find((s) => s.mid === transceiver.mid);
    const track = [...p.tracks.values()].find((t) => t.cid === section?.trackId);
    if (!track) return;
    const levelId = transceiver.headerExtensions.find((e) => e.uri === AUDIO_LEVEL_URI)?.id;
    // Known before any packet: a subscriber's layer choice may come before the first one.
    if (mediaTrack.rid) track.simulcast = true;
    const largest = track.info.layers.length > 1 ? ridOf(layersOf(track)[track.info.layers.length - 1]) : '';
    const lostUntil = mediaTrack.rid && mediaTrack.rid !== largest && p.smallEncodingsLostMs > 0 ? Date.now() + p.smallEncodingsLostMs : 0;
    const { unSubscribe } = mediaTrack.onReceiveRtp.subscribe((packet) => {
      if (lostUntil && Date.now() < lostUntil) return;
      // Simulcast sends several encodings in one section. The first one that delivers a packet is
      // every subscriber's default (the sender starts with its small layers while its bandwidth
      // estimate is low); a subscriber's layer choice switches it to another at a key frame.
      const rid = mediaTrack.rid ?? '';
      if (track.forwardedRid === undefined) {
        track.forwardedRid = rid;
        // Subscribers that chose nothing get this encoding: the others may pause.
        tellWantedLayers(track);
      }
      if (!track.keyframeRequests.has(rid)) {
        // The packet names its encoding's stream: the library leaves a simulcast encoding's track
        // without one, and a key frame asked of no stream never comes.
        const ssrc = packet.header.ssrc;
        track.keyframeRequests.set(rid, () => void transceiver.receiver.sendRtcpPLI(ssrc).catch(() => {}));
      }
      track.counters.byEncoding.set(rid, (track.counters.byEncoding.get(rid) ?? 0) + 1);
      if (rid === track.forwardedRid) {
        track.requestKeyframe = track.keyframeRequests.get(rid) ?? track.requestKeyframe;
        track.counters.packetsIn += 1;
        track.counters.bytesIn += packet.payload.length;
      }
      const level = levelId === undefined ? null : readAudioLevel(packet.header.extensions.find((e) => e.id === levelId)?.payload);
      if (level !== null) track.meter.record(level, Date.now());
      if (track.kind === 'audio') onAudioPacket?.(p.identity, level);
      for (const listener of track.listeners) listener(packet, level, rid);
    });
    const previous = track.dispose;
    track.dispose = () => {
      previous?.();
      unSubscribe();
    };
    if (track.active) return;
    const codec = transceiver.codecs[0];
    track.info.mimeType = track.answeredMime ?? (codec ? codec.mimeType.replace(/^(audio|video)\/(.*)$/i, (_, k, n) => `${k.toLowerCase()}/${n.toLowerCase()}`) : '');
    track.info.mid = transceiver.mid ?? '';
    track.active = true;
    announce(p);
    for (const other of p.room.participants.values()) if (other !== p) subscribe(other, track);
    // Nobody to send it to yet: nothing of it is wanted.
    tellWantedLayers(track);
    log(`publish ${p.room.name} ${p.identity} ${track.kind} ${track.info.mimeType} (${track.sid})`);
  }

  /** @param {PublishedTrack} track @param {boolean} tell whether the owner stays and the room is told now */
  function unpublish(track, tell) {
    const owner = track.owner;
    track.dispose?.();
    track.active = false;
    owner.tracks.delete(track.sid);
    for (const p of owner.room.participants.values()) {
      const subscription = p.subscriptions.get(track.sid);
      if (!subscription) continue;
      track.listeners.delete(subscription.forward);
      p.subscriptions.delete(track.sid);
      if (!p.gone && p.subscriber) {
        p.subscriber.removeTrack(subscription.transceiver.sender);
        negotiateSubscriber(p);
      }
    }
    for (const listener of unpublishListeners) listener(track);
    if (tell) {
      send(owner, { case: 'trackUnpublished', value: { trackSid: track.sid } });
      announce(owner);
    }
  }

  // ---- forwarding -----------------------------------------------------------------------------

  /** @param {Participant} p @param {PublishedTrack} track */
  function subscribe(p, track) {
    if (p.virtual || p.gone || !p.subscriber || p.subscriptions.has(track.sid)) return;
    const stream = new MediaStream({ id: `${track.owner.sid}|${track.sid}` });
    const transceiver = p.subscriber.addTransceiver(track.kind, { direction: 'sendonly', streams: [stream] });
    // The client finds the publication by the track id.
    /** @type {any} */ (transceiver.sender).trackId = track.sid;
    /** @type {Subscription} */
    const subscription = {
      track,
      transceiver,
      packetsOut: 0,
      encodings:
        track.kind === 'video'
          ? createSimulcastForwarder({
              mimeType: track.info.mimeType,
              defaultRid: () => track.forwardedRid,
              requestKeyframe: (rid) => track.keyframeRequests.get(rid)?.(),
              onNeedsChanged: () => tellWantedLayers(track),
            })
          : null,
      layers: null,
      forward: (packet, level, rid = '') => {
        const header = { sequenceNumber: packet.header.sequenceNumber, timestamp: packet.header.timestamp, marker: packet.header.marker };
        if (subscription.encodings) {
          const forwarded = subscription.encodings.pass(rid, header, packet.payload, Date.now());
          if (!forwarded) return;
          Object.assign(header, forwarded);
        } else if (rid !== (track.forwardedRid ?? '')) return;
        if (subscription.layers) {
          const kept = subscription.layers.pass(header, packet.payload);
          if (!kept) return;
          Object.assign(header, kept);
        }
        if (track.kind === 'video' && p.videoLoss > 0) {
          p.videoLoss -= 1;
          return;
        }
        const copy = packet.clone();
        Object.assign(copy.header, header);
        // Extension ids were negotiated on the publisher's connection and mean nothing on this one.
        copy.header.extensions = [];
        copy.header.extension = false;
        subscription.packetsOut += 1;
        if (track.kind === 'audio') onAudioForward?.(track.owner.identity, p.identity, level, header.timestamp);
        void transceiver.sender.sendRtp(copy).catch(() => {});
      },
    };
    // A lost picture is of the encoding this subscriber gets, which need not be the default one.
    transceiver.sender.onPictureLossIndication.subscribe(() => (subscription.encodings ? subscription.encodings.requestKeyframe() : track.requestKeyframe()));
    p.subscriptions.set(track.sid, subscription);
    track.listeners.add(subscription.forward);
    negotiateSubscriber(p);
    tellWantedLayers(track);
  }

  /** A camera's layers, smallest first. @param {PublishedTrack} track */
  const layersOf = (track) => [...track.info.layers].sort((a, b) => a.width - b.width);

  /** Whether a camera's layers come as encodings of their own rather than inside one stream. @param {PublishedTrack} track */
  const sentAsEncodings = (track) => Boolean(track.simulcast || track.keyframeRequests.size > 1 || track.forwardedRid);

  /**
   * Tells a camera's publisher which of its layers anyone needs, as the client library's dynacast
   * expects, so that it pauses the others; again whenever that changes (a choice, a switch ended, a
   * subscriber come or gone). A screen share or a single-layer camera is left alone.
   * @param {PublishedTrack} track
   */
  function tellWantedLayers(track) {
    const owner = track.owner;
    if (track.kind !== 'video' || !track.active || owner.virtual || owner.gone || track.info.layers.length < 2) return;
    /** @type {(string[] | number | null)[]} */
    const needs = [];
    for (const p of owner.room.participants.values()) {
      const subscription = p.subscriptions.get(track.sid);
      if (!subscription) continue;
      if (sentAsEncodings(track)) needs.push(subscription.encodings?.needs() ?? null);
      else needs.push(subscription.layers ? subscription.layers.needs() : null);
    }
    const qualities = wantedQualities(layersOf(track), needs);
    if (track.toldLayers && qualities.every((q, i) => q.enabled === track.toldLayers?.[i]?.enabled)) return;
    track.toldLayers = qualities;
    const subscribed = qualities.map((q) => new SubscribedQuality(q));
    const codec = track.info.mimeType.replace(/^video\//, '');
    send(owner, { case: 'subscribedQualityUpdate', value: { trackSid: track.sid, subscribedQualities: subscribed, subscribedCodecs: [{ codec, qualities: subscribed }] } });
    log(`layers ${owner.room.name} ${owner.identity} ${track.sid}: ${qualities.map((q) => `${q.quality}${q.enabled ? '+' : '-'}`).join(' ')}`);
  }

  /**
   * A subscriber's tile settings choose the layer of a camera with layers, simulcast or VP9 spatial
   * layers (a screen share or a single-layer camera is forwarded whole): the smallest layer that
   * fills the tile, nothing while it is hidden.
   * @param {Participant} p
   * @param {import('@livekit/protocol').UpdateTrackSettings} setting
   */
  function chooseLayers(p, setting) {
    for (const trackSid of setting.trackSids) {
      const subscription = p.subscriptions.get(trackSid);
      const track = subscription?.track;
      if (!subscription || !track || track.kind !== 'video' || track.info.layers.length < 2) continue;
      const layers = layersOf(track);
      const layer = layerFor(layers, setting);
      if (sentAsEncodings(track)) {
        subscription.encodings?.select(layer < 0 ? null : ridOf(layers[layer]));
      } else if (track.info.mimeType === 'video/vp9') {
        subscription.layers ??= createLayerFilter(
          () => track.requestKeyframe(),
          () => tellWantedLayers(track),
        );
        subscription.layers.select(layer);
      }
      tellWantedLayers(track);
    }
  }

  /** The sender keeps the first negotiated codec; it must be the one the publisher sends. @param {Participant} p */
  function fixSenderCodecs(p) {
    for (const { track, transceiver } of p.subscriptions.values()) {
      const codec = transceiver.codecs.find((c) => c.mimeType.toLowerCase() === track.info.mimeType);
      if (codec) transceiver.sender.codec = codec;
      if (track.kind === 'video') track.requestKeyframe();
    }
  }

  /**
   * Offers the subscriber connection again; one offer at a time, and changes made meanwhile go into
   * the next one.
   * @param {Participant} p
   */
  async function negotiateSubscriber(p) {
    const pc = p.subscriber;
    const state = p.negotiation;
    if (!pc) return;
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    try {
      do {
        state.again = false;
        if (p.gone) return;
        const offer = await pc.createOffer();
        await pc.setLocalDescription(offer);
        state.offerId += 1;
        /** @type {Record<string, string>} */
        const midToTrackId = {};
        for (const { track, transceiver } of p.subscriptions.values()) if (transceiver.mid) midToTrackId[transceiver.mid] = track.sid;
        const answered = new Promise((resolve) => {
          state.answered = resolve;
          setTimeout(resolve, ANSWER_TIMEOUT_MS).unref();
        });
        const sdp = inactiveSectionsKept(pc.localDescription?.sdp ?? offer.sdp);
        send(p, { case: 'offer', value: new SessionDescription({ type: 'offer', sdp, id: state.offerId, midToTrackId }) });
        await answered;
        state.answered = null;
      } while (state.again);
    } catch (error) {
      log(`subscriber negotiation ${p.identity}: ${/** @type {Error} */ (error).message}`);
    } finally {
      state.running = false;
    }
  }

  /**
   * Data packets go to the room, or only to the identities they name.
   * @param {Participant} from
   * @param {Buffer} data
   * @param {string} label
   */
  function relayData(from, data, label) {
    let packet;
    try {
      packet = DataPacket.fromBinary(data);
    } catch {
      return;
    }
    packet.participantIdentity = from.identity;
    packet.participantSid = from.sid;
    const targets = new Set([
      ...packet.destinationIdentities,
      ...(packet.value.case === 'user' ? packet.value.value.destinationIdentities : []),
    ]);
    if (packet.value.case === 'user') packet.value.value.participantIdentity = from.identity;
    const bytes = Buffer.from(packet.toBinary());
    const channelLabel = packet.kind === DataPacket_Kind.LOSSY || label === '_lossy' ? '_lossy' : '_reliable';
    for (const p of from.room.participants.values()) {
      if (p === from || p.virtual || (targets.size > 0 && !targets.has(p.identity))) continue;
      const channel = p.downChannels.get(channelLabel);
      if (channel?.readyState === 'open') channel.send(bytes);
    }
  }

  /** @param {RoomState} room */
  function tickSpeakers(room) {
    const now = Date.now();
    /** @type {SpeakerInfo[]} */
    const changes = [];
    for (const p of room.participants.values()) {
      const audio = [...p.tracks.values()].filter((t) => t.kind === 'audio' && t.active && !t.info.muted);
      const loud = audio.filter((t) => t.meter.speaking(now));
      const speaking = loud.length > 0;
      if (speaking === p.speaking) continue;
      p.speaking = speaking;
      const level = speaking ? linearLevel(Math.min(...loud.map((t) => t.meter.level))) : 0;
      changes.push(new SpeakerInfo({ sid: p.sid, level, active: speaking }));
    }
    if (changes.length === 0) return;
    for (const p of room.participants.values()) send(p, { case: 'speakersChanged', value: { speakers: changes } });
  }

  // ---- the echo participant -------------------------------------------------------------------

  /** @type {Set<(track: PublishedTrack) => void>} */
  const unpublishListeners = new Set();

  /**
   * A participant that plays back every voice in its room after a short delay, so a newcomer can hear
   * their own microphone through a real room.
   * @param {RoomState} room
   * @param {number} delayMs
   */
  function addEchoParticipant(room, delayMs) {
    const echo = newParticipant(room, 'echo', 'Yankı', true);
    room.participants.set(echo.sid, echo);
    /** @type {Map<string, PublishedTrack>} source sid -> echo track */
    const copies = new Map();
    const watch = setInterval(() => {
      if (echo.gone) {
        clearInterval(watch);
        return;
      }
      for (const p of room.participants.values()) {
        if (p === echo) continue;
        for (const source of p.tracks.values()) {
          if (source.kind !== 'audio' || !source.active || copies.has(source.sid)) continue;
          const info = new TrackInfo({ sid: sid('TR'), type: TrackType.AUDIO, name: 'echo', source: TrackSource.MICROPHONE, mimeType: source.info.mimeType, disableRed: true });
          const copy = newTrack(echo, info.sid, 'audio', info);
          copy.active = true;
          const relay = (/** @type {import('werift').RtpPacket} */ packet, /** @type {number | null} */ level) => {
            const delayed = packet.clone();
            const timer = setTimeout(() => {
              copy.counters.packetsIn += 1;
              if (level !== null) copy.meter.record(level, Date.now());
              for (const listener of copy.listeners) listener(delayed, level);
            }, delayMs);
            timer.unref();
          };
          source.listeners.add(relay);
          copy.dispose = () => source.listeners.delete(relay);
          copies.set(source.sid, copy);
          echo.tracks.set(copy.sid, copy);
          announce(echo);
          for (const other of room.participants.values()) subscribe(other, copy);
        }
      }
    }, 250);
    watch.unref();
    unpublishListeners.add((track) => {
      const copy = copies.get(track.sid);
      if (!copy || copy.owner.room !== track.owner.room) return;
      copies.delete(track.sid);
      unpublish(copy, true);
    });
  }

  return {
    attach,
    /** Whether a grant may open a socket; the room itself is made on attach. */
    rooms,
    /** @param {string} identity @param {string} [roomName] */
    find(identity, roomName) {
      const found = [];
      for (const room of rooms.values()) {
        if (roomName && room.name !== roomName) continue;
        for (const p of room.participants.values()) if (p.identity === identity && !p.virtual) found.push(p);
      }
      return found;
    },
    remove,
    /** @param {Participant} p */
    dropSignal(p) {
      p.ws?.terminate();
    },
    /** @param {Participant} p @param {number} count */
    loseVideo(p, count) {
      p.videoLoss = count;
    },
    /** @param {Participant} p @param {number} ms */
    loseSmallEncodings(p, ms) {
      p.smallEncodingsLostMs = ms;
    },
    close() {
      for (const room of [...rooms.values()]) closeRoom(room);
    },
  };
}
