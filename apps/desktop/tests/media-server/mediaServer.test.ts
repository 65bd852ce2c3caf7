// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { SpeakingMeter, bundleAsOffered, dtxAnswered, inactiveSectionsKept, isSending, linearLevel, mediaSections, readAudioLevel, signRoomToken, verifyRoomToken } from './index.mjs';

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
