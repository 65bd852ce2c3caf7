// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { KEYFRAME_ASK_INTERVAL_MS, createLayerFilter, createSimulcastForwarder, layerFor, startsKeyFrame, vp9Descriptor, wantedQualities } from './cameraLayers.mjs';
import { SpeakingMeter, bundleAsOffered, codecsPreferred, dtxAnswered, inactiveSectionsKept, isSending, linearLevel, mediaSections, readAudioLevel, signRoomToken, verifyRoomToken } from './index.mjs';

describe('room tokens', () => {
  const grant = { room: 'channel:ch_1', identity: 'usr_1', name: 'Ayşe' };
  const token = signRoomToken(grant, 'secret-a');

  it.each([
    ['the signing secret admits the grant', token, 'secret-a', grant],
    ['another secret admits nothing', token, 'secret-b', null],
    ['a changed payload admits nothing', token.replace(/^lk_./, 'lk_A'), 'secret-a', null],
    ['a token without a signature admits nothing', token.split('.')[0], 'secret-a', null],
    ['no token admits nothing', undefined, 'secret-a', null],
  ])('%s', (_name, given, secret, expected) => {
    expect(verifyRoomToken(given, secret)).toEqual(expected);
  });

  it('a grant without a name is named by its identity', () => {
    const unnamed = signRoomToken({ room: 'dm:c1', identity: 'usr_2' } as never, 's');
    expect(verifyRoomToken(unnamed, 's')).toEqual({ room: 'dm:c1', identity: 'usr_2', name: 'usr_2' });
  });
});

describe('speaker detection', () => {
  it.each([
    ['loud voice byte with the voice bit', [0x80 | 20], 20],
    ['silence', [127], 127],
    ['no payload', [], null],
  ])('reads %s', (_name, bytes, level) => {
    expect(readAudioLevel(Buffer.from(bytes))).toBe(level);
  });

  it('a loud packet keeps the track speaking for the hold time only; quiet packets never start it', () => {
    const meter = new SpeakingMeter();
    meter.record(90, 0);
    expect(meter.speaking(0)).toBe(false);
    meter.record(30, 100);
    expect(meter.speaking(400)).toBe(true);
    expect(meter.speaking(700)).toBe(false);
    expect(linearLevel(0)).toBe(1);
    expect(linearLevel(20)).toBe(0.1);
  });
});

describe('publisher offers', () => {
  const sdp = [
    'v=0',
    'm=audio 9 UDP/TLS/RTP/SAVPF 111',
    'a=mid:0',
    'a=sendonly',
    'a=msid:stream-a track-mic',
    'm=video 9 UDP/TLS/RTP/SAVPF 96',
    'a=mid:1',
    'a=recvonly',
    'm=video 0 UDP/TLS/RTP/SAVPF 96',
    'a=mid:2',
    'a=sendonly',
    'a=msid:stream-b track-cam',
    'm=application 9 UDP/DTLS/SCTP webrtc-datachannel',
    'a=mid:3',
    '',
  ].join('\r\n');

  it('names each section and tells which still send a track', () => {
    const sections = mediaSections(sdp);
    expect(sections.map((s) => [s.mid, s.kind, s.trackId, isSending(s)])).toEqual([
      ['0', 'audio', 'track-mic', true],
      ['1', 'video', null, false],
      // A stopped section (port 0) no longer sends, whatever its direction says.
      ['2', 'video', 'track-cam', false],
      ['3', 'application', null, false],
    ]);
  });

  it('an answer bundles only the sections the offer bundled', () => {
    const answer = 'v=0\r\na=group:BUNDLE 0 1 3\r\nm=audio 9 X 111\r\n';
    expect(bundleAsOffered(answer, 'v=0\r\na=group:BUNDLE 0 1\r\n')).toBe('v=0\r\na=group:BUNDLE 0 1\r\nm=audio 9 X 111\r\n');
    expect(bundleAsOffered(answer, 'v=0\r\n')).toBe(answer);
  });
});

describe('publisher answers', () => {
  const answer = (audio: string[]) =>
    ['v=0', 'm=audio 9 UDP/TLS/RTP/SAVPF 111', 'a=mid:0', ...audio, 'm=audio 9 UDP/TLS/RTP/SAVPF 111', 'a=mid:4', 'a=rtpmap:111 opus/48000/2', 'm=video 9 UDP/TLS/RTP/SAVPF 96', 'a=mid:1', ''].join('\r\n');

  it.each([
    ['adds usedtx to the Opus parameters', ['a=rtpmap:111 opus/48000/2', 'a=fmtp:111 minptime=10;useinbandfec=1'], ['a=rtpmap:111 opus/48000/2', 'a=fmtp:111 minptime=10;useinbandfec=1;usedtx=1']],
    ['writes the parameters when there were none', ['a=rtpmap:111 opus/48000/2'], ['a=rtpmap:111 opus/48000/2', 'a=fmtp:111 usedtx=1']],
    ['keeps a usedtx already there', ['a=rtpmap:111 opus/48000/2', 'a=fmtp:111 usedtx=0'], ['a=rtpmap:111 opus/48000/2', 'a=fmtp:111 usedtx=0']],
  ])('turns DTX on only in the sections of tracks that ask for it: %s', (_name, given, expected) => {
    expect(dtxAnswered(answer(given), new Set(['0']))).toBe(answer(expected));
    expect(dtxAnswered(answer(given), new Set())).toBe(answer(given));
  });
});

describe('publisher codecs', () => {
  const video = (types: string) =>
    ['v=0', `m=video 9 UDP/TLS/RTP/SAVPF ${types}`, 'a=mid:2', 'a=rtpmap:96 VP8/90000', 'a=rtpmap:97 rtx/90000', 'a=fmtp:97 apt=96', 'a=rtpmap:98 VP9/90000', 'a=rtpmap:99 rtx/90000', 'a=fmtp:99 apt=98', ''].join('\r\n');

  it.each([
    ['the asked codec and its retransmission lead the section', new Map([['2', 'vp9']]), video('98 99 96 97')],
    ['a codec the answer lacks changes nothing', new Map([['2', 'av1']]), video('96 97 98 99')],
    ['another section changes nothing', new Map([['5', 'vp9']]), video('96 97 98 99')],
  ])('%s', (_name, codecs, expected) => {
    expect(codecsPreferred(video('96 97 98 99'), codecs)).toBe(expected);
  });
});

describe('subscriber offers', () => {
  it('a section whose track was taken away stays bundled on the discard port; the others are left as they are', () => {
    const offer = [
      'v=0',
      'a=group:BUNDLE 0 1 2',
      'm=audio 0 UDP/TLS/RTP/SAVPF 96',
      'a=inactive',
      'a=mid:0',
      'm=video 9 UDP/TLS/RTP/SAVPF 97',
      'a=sendonly',
      'a=mid:1',
      'm=application 9 UDP/DTLS/SCTP webrtc-datachannel',
      'a=mid:2',
      '',
    ].join('\r\n');
    const sent = inactiveSectionsKept(offer);
    expect(mediaSections(sent).map((s) => [s.mid, s.direction, s.port])).toEqual([
      ['0', 'inactive', 9],
      ['1', 'sendonly', 9],
      ['2', 'sendrecv', 9],
    ]);
    expect(sent.replace('m=audio 9 ', 'm=audio 0 ')).toBe(offer);
  });
});

describe('camera layers (VP9 with spatial layers)', () => {
  /** A payload descriptor with a one-byte picture id and the layer byte; P, B and E as given. */
  const vp9 = (spatial: number, { key = false, start = true, end = true } = {}) =>
    Uint8Array.from([0x80 | 0x20 | (key ? 0 : 0x40) | (start ? 0x08 : 0) | (end ? 0x04 : 0), 0x11, spatial << 1, 0]);
  /** Pictures of three layers, one packet each, the marker on the top layer. */
  const pictures = (count: number, keyAt = -1) =>
    Array.from({ length: count }, (_, picture) => [0, 1, 2].map((spatial) => ({ spatial, key: picture === keyAt, marker: spatial === 2 }))).flat();

  it.each([
    ['a layer byte', vp9(2, { key: true }), { interPicture: false, start: true, end: true, spatial: 2 }],
    ['a two-byte picture id', Uint8Array.from([0x80 | 0x20 | 0x40 | 0x08, 0x81, 0x22, 1 << 1, 0]), { interPicture: true, start: true, end: false, spatial: 1 }],
    ['no layer byte', Uint8Array.from([0x08]), { interPicture: false, start: true, end: false, spatial: 0 }],
    ['a cut descriptor', Uint8Array.from([0xa0, 0x11]), null],
  ])('reads the descriptor with %s', (_name, payload, expected) => {
    expect(vp9Descriptor(payload)).toEqual(expected);
  });

  const layers = [{ width: 320, height: 180 }, { width: 640, height: 360 }, { width: 1280, height: 720 }];
  it.each([
    ['a small tile gets the smallest layer', { disabled: false, quality: 2, width: 300, height: 170 }, 0],
    ['a tile between layers gets the one above it', { disabled: false, quality: 2, width: 500, height: 280 }, 1],
    ['a tile larger than the picture gets the largest', { disabled: false, quality: 2, width: 1920, height: 1080 }, 2],
    ['a quality without a size names its layer', { disabled: false, quality: 1, width: 0, height: 0 }, 1],
    ['a hidden tile gets nothing', { disabled: true, quality: 2, width: 640, height: 360 }, -1],
  ])('%s', (_name, setting, expected) => {
    expect(layerFor(layers, setting)).toBe(expected);
  });

  it('passes the chosen layer with its own marker and contiguous numbers; going up waits for a key frame', () => {
    const keyframe = vi.fn();
    const filter = createLayerFilter(keyframe);
    let seq = 65_530;
    const run = (packets: { spatial: number; key: boolean; marker: boolean }[]) =>
      packets.map(({ spatial, key, marker }) => [spatial, filter.pass({ sequenceNumber: seq++ & 0xffff, marker }, vp9(spatial, { key }))]);

    expect(run(pictures(1)).map(([, kept]) => kept !== null)).toEqual([true, true, true]);
    filter.select(0);
    const small = run(pictures(2));
    expect(small.filter(([, kept]) => kept).map(([spatial, kept]) => [spatial, kept])).toEqual([
      [0, { sequenceNumber: 65_533, marker: true }],
      [0, { sequenceNumber: 65_534, marker: true }],
    ]);
    expect(keyframe).not.toHaveBeenCalled();

    filter.select(2);
    expect(keyframe).toHaveBeenCalledTimes(1);
    const up = run(pictures(2, 1));
    // The first picture stays small; the key frame brings every layer, the numbers wrapping on.
    expect(up.filter(([, kept]) => kept).map(([spatial, kept]) => [spatial, (kept as { sequenceNumber: number }).sequenceNumber])).toEqual([
      [0, 65_535],
      [0, 0],
      [1, 1],
      [2, 2],
    ]);

    filter.select(-1);
    expect(run(pictures(1)).every(([, kept]) => kept === null)).toBe(true);
  });

  it('needs every layer before a choice, and the layer it switches up to only from the choice; a switch down ends at the next picture', () => {
    const changed = vi.fn();
    const filter = createLayerFilter(() => {}, changed);
    const picture = (key: boolean) => [0, 1, 2].forEach((spatial) => filter.pass({ sequenceNumber: 1, marker: spatial === 2 }, vp9(spatial, { key })));
    expect(filter.needs()).toBe(Infinity);
    filter.select(0);
    // Still sending every layer until the next picture starts.
    expect(filter.needs()).toBe(Infinity);
    picture(false);
    expect([filter.needs(), changed.mock.calls.length]).toEqual([0, 1]);
    filter.select(2);
    picture(false);
    expect([filter.needs(), changed.mock.calls.length]).toEqual([2, 1]);
    picture(true);
    expect([filter.needs(), changed.mock.calls.length]).toEqual([2, 2]);
    filter.select(-1);
    picture(false);
    expect(filter.needs()).toBe(-1);
  });
});

describe('camera layers (simulcast)', () => {
  /** A VP8 packet starting a frame (descriptor with a two-byte picture id), key or not. */
  const vp8 = (key: boolean) => Uint8Array.from([0x90, 0x80, 0x81, 0x23, key ? 0x10 : 0x11, 0, 0]);

  it.each([
    ['a VP8 key frame', 'video/vp8', vp8(true), true],
    ['a VP8 delta frame', 'video/vp8', vp8(false), false],
    ['a VP8 packet inside a frame', 'video/vp8', Uint8Array.from([0x00, 0x10]), false],
    ['an H.264 IDR', 'video/h264', Uint8Array.from([0x65, 0]), true],
    ['an H.264 aggregate with a sequence header', 'video/h264', Uint8Array.from([0x18, 0, 2, 0x67, 0, 0, 1, 0x68]), true],
    ['the first fragment of an H.264 IDR', 'video/h264', Uint8Array.from([0x7c, 0x85, 0]), true],
    ['an H.264 P slice', 'video/h264', Uint8Array.from([0x41, 0]), false],
  ])('%s starts a key frame: %s', (_name, mime, payload, expected) => {
    expect(startsKeyFrame(mime, payload)).toBe(expected);
  });

  it('follows the default encoding until a choice, then switches at the chosen encoding’s key frame with the numbers continued', () => {
    const keyframe = vi.fn();
    const forwarder = createSimulcastForwarder({ mimeType: 'video/vp8', defaultRid: () => 'h', requestKeyframe: keyframe });
    const pass = (rid: string, sequenceNumber: number, timestamp: number, key: boolean, now: number) => forwarder.pass(rid, { sequenceNumber, timestamp }, vp8(key), now);

    expect(pass('q', 10, 1000, true, 0)).toBeNull();
    expect(pass('h', 500, 90_000, false, 0)).toEqual({ sequenceNumber: 500, timestamp: 90_000 });
    forwarder.select('q');
    expect(keyframe).toHaveBeenCalledWith('q');
    // The small encoding's delta frames wait; the current one goes on meanwhile.
    expect(pass('q', 11, 4000, false, 10)).toBeNull();
    expect(pass('h', 501, 93_000, false, 33)).toEqual({ sequenceNumber: 501, timestamp: 93_000 });
    expect(pass('q', 12, 7000, true, 66)).toEqual({ sequenceNumber: 502, timestamp: 93_000 + 33 * 90 });
    expect(pass('h', 502, 96_000, true, 70)).toBeNull();
    expect(pass('q', 13, 10_000, false, 99)).toEqual({ sequenceNumber: 503, timestamp: 93_000 + 33 * 90 + 3000 });

    forwarder.select(null);
    expect(pass('q', 14, 13_000, true, 120)).toBeNull();
    forwarder.select('q');
    expect(pass('q', 15, 16_000, false, 150)).toBeNull();
    expect(pass('q', 16, 19_000, true, 180)).toEqual({ sequenceNumber: 504, timestamp: 93_000 + 33 * 90 + 3000 + 81 * 90 });
  });

  it('keeps a choice made before its encoding sent anything, and asks for its key frame while its packets come without one', () => {
    const keyframe = vi.fn();
    // The sender's first packets are of its large encoding: it became the default.
    const forwarder = createSimulcastForwarder({ mimeType: 'video/vp8', defaultRid: () => 'f', requestKeyframe: keyframe });
    const pass = (rid: string, sequenceNumber: number, key: boolean, now: number) => forwarder.pass(rid, { sequenceNumber, timestamp: sequenceNumber * 3000 }, vp8(key), now);

    forwarder.select('q');
    keyframe.mockClear();
    expect(pass('f', 1, true, 0)).toBeNull();
    expect(pass('q', 1, false, 0)).toBeNull();
    expect(pass('q', 2, false, 10)).toBeNull();
    expect(keyframe.mock.calls).toEqual([['q']]);
    expect(pass('q', 3, false, KEYFRAME_ASK_INTERVAL_MS)).toBeNull();
    expect(keyframe.mock.calls).toEqual([['q'], ['q']]);
    expect(pass('q', 4, true, KEYFRAME_ASK_INTERVAL_MS + 30)).toEqual({ sequenceNumber: 4, timestamp: 12_000 });
    expect(pass('f', 2, true, KEYFRAME_ASK_INTERVAL_MS + 30)).toBeNull();
    expect(keyframe).toHaveBeenCalledTimes(2);
  });

  it('needs the encoding it gets and, while a switch waits for its key frame, the one it switches to', () => {
    const changed = vi.fn();
    const arrived: { rid?: string } = {};
    const forwarder = createSimulcastForwarder({ mimeType: 'video/vp8', defaultRid: () => arrived.rid, requestKeyframe: () => {}, onNeedsChanged: changed });
    const pass = (rid: string, key: boolean) => forwarder.pass(rid, { sequenceNumber: 1, timestamp: 1 }, vp8(key), 0);
    // Nothing arrived and nothing chosen: any encoding may become the one it gets.
    expect(forwarder.needs()).toBeNull();
    arrived.rid = 'q';
    expect(forwarder.needs()).toEqual(['q']);
    pass('q', true);
    forwarder.select('f');
    expect(forwarder.needs()).toEqual(['f', 'q']);
    pass('f', false);
    expect([forwarder.needs(), changed.mock.calls.length]).toEqual([['f', 'q'], 0]);
    pass('f', true);
    expect([forwarder.needs(), changed.mock.calls.length]).toEqual([['f'], 1]);
    forwarder.select(null);
    expect(forwarder.needs()).toEqual([]);
    // A choice made while hidden needs only its own encoding; reaching it is no change of need.
    forwarder.select('h');
    pass('h', true);
    expect([forwarder.needs(), changed.mock.calls.length]).toEqual([['h'], 1]);
  });

  const cameraLayers = [
    { quality: 0, rid: 'q', width: 320, height: 180 },
    { quality: 1, rid: 'h', width: 640, height: 360 },
    { quality: 2, rid: 'f', width: 1280, height: 720 },
  ];
  it.each([
    ['nobody subscribed wants nothing', [], [false, false, false]],
    ['small tiles want the smallest layer only', [['q'], ['q']], [true, false, false]],
    ['one member full size wants the largest too', [['q'], ['f']], [true, false, true]],
    ['a switch in progress keeps both encodings', [['h', 'q']], [true, true, false]],
    ['a hidden tile wants nothing', [[]], [false, false, false]],
    ['a subscriber whose encoding is not known yet wants every layer', [['q'], null], [true, true, true]],
    ['a spatial layer of one stream wants the layers below it', [1], [true, true, false]],
    ['no spatial layer of one stream wants nothing', [-1], [false, false, false]],
  ] as const)('the publisher is told: %s', (_name, needs, enabled) => {
    expect(wantedQualities(cameraLayers, needs as unknown as (string[] | number | null)[])).toEqual(enabled.map((on, quality) => ({ quality, enabled: on })));
  });

  it.each([
    ['before a choice, of the default encoding', [], 'h'],
    ['after a choice, of the chosen encoding', ['q'], 'q'],
    ['while hidden, of none', [null], undefined],
  ] as const)("a subscriber's lost picture asks for a key frame %s", (_name, choices, asked) => {
    const keyframe = vi.fn();
    const forwarder = createSimulcastForwarder({ mimeType: 'video/vp8', defaultRid: () => 'h', requestKeyframe: keyframe });
    for (const rid of choices) forwarder.select(rid);
    keyframe.mockClear();
    forwarder.requestKeyframe();
    expect(keyframe.mock.calls).toEqual(asked === undefined ? [] : [[asked]]);
  });
});
