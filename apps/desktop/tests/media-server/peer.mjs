import {
  RTCPeerConnection,
  useAbsSendTime,
  useAudioLevelIndication,
  useH264,
  useNACK,
  useOPUS,
  usePLI,
  useRepairedRtpStreamId,
  useSdesMid,
  useSdesRTPStreamId,
  useVP8,
  useVP9,
} from 'werift';

export const AUDIO_LEVEL_URI = 'urn:ietf:params:rtp-hdrext:ssrc-audio-level';

/**
 * A peer connection of the media server. Audio is plain Opus (no RED: every packet must be one the
 * subscriber's single negotiated codec can carry); video offers VP9 and VP8 before H.264 because the
 * chat service's tokens prefer VP9. The audio-level extension is accepted so speakers can be told apart.
 * Ports are left to the system, so any number of servers and connections can run side by side.
 */
export function createPeer() {
  const feedback = () => [useNACK(), usePLI()];
  return new RTCPeerConnection({
    codecs: {
      audio: [useOPUS()],
      video: [
        useVP9({ rtcpFeedback: feedback(), parameters: 'profile-id=0' }),
        useVP8({ rtcpFeedback: feedback() }),
        useH264({ rtcpFeedback: feedback() }),
      ],
    },
    headerExtensions: {
      audio: [useSdesMid(), useAudioLevelIndication()],
      // Simulcast encodings are told apart by their stream id extension.
      video: [useSdesMid(), useAbsSendTime(), useSdesRTPStreamId(), useRepairedRtpStreamId()],
    },
  });
}

/**
 * Media sections of an SDP text: mid, kind, direction and the msid track id, in order.
 * @param {string} sdp
 */
export function mediaSections(sdp) {
  /** @type {{ mid: string, kind: string, direction: string, trackId: string | null, port: number }[]} */
  const sections = [];
  for (const block of sdp.split(/\r?\n(?=m=)/).slice(1)) {
    const [mline] = block.split(/\r?\n/);
    const [, kind, port] = /^m=(\w+) (\d+)/.exec(mline) ?? [];
    const mid = /\r?\na=mid:(\S+)/.exec(`\n${block}`)?.[1] ?? '';
    const direction = /\r?\na=(sendrecv|sendonly|recvonly|inactive)\b/.exec(`\n${block}`)?.[1] ?? 'sendrecv';
    const trackId = /\r?\na=msid:\S+ (\S+)/.exec(`\n${block}`)?.[1] ?? null;
    sections.push({ mid, kind: kind ?? '', direction, trackId, port: Number(port ?? 0) });
  }
  return sections;
}

/** Whether a section of a publisher's offer is still sending a track. @param {{ direction: string, port: number, trackId: string | null }} section */
export const isSending = (section) =>
  section.trackId !== null && section.port !== 0 && (section.direction === 'sendonly' || section.direction === 'sendrecv');

/**
 * The answer may bundle only what the offer bundled: a section the client stopped leaves the offer's
 * bundle group, and Chromium refuses an answer that keeps it.
 * @param {string} answer
 * @param {string} offer
 */
export function bundleAsOffered(answer, offer) {
  const offered = /a=group:BUNDLE ([^\r\n]*)/.exec(offer)?.[1]?.split(' ');
  if (!offered) return answer;
  return answer.replace(/a=group:BUNDLE ([^\r\n]*)/, (_, mids) => `a=group:BUNDLE ${mids.split(' ').filter((/** @type {string} */ mid) => offered.includes(mid)).join(' ')}`);
}

/**
 * werift writes a section whose track was taken away (direction inactive) with port 0, which marks
 * it rejected; Chromium then refuses the whole offer when that section leads the bundle ("The m=
 * section with mid='1' should be rejected"). An inactive section stays in the bundle on the discard
 * port, as a browser writes it.
 * @param {string} offer
 */
export function inactiveSectionsKept(offer) {
  return offer
    .split(/(?=\r?\nm=)/)
    .map((block, index) => (index > 0 && /\r?\na=inactive\b/.test(block) ? block.replace(/^(\r?\nm=\w+) 0 /, '$1 9 ') : block))
    .join('');
}

/**
 * The answer turns Opus DTX on for the sections whose published track asks for it, as the media
 * server does: the sender's encoder then stops sending during silence.
 * @param {string} answer
 * @param {Set<string>} mids the sections of audio tracks published with DTX
 */
export function dtxAnswered(answer, mids) {
  if (mids.size === 0) return answer;
  return answer
    .split(/(?=\r?\nm=)/)
    .map((block) => {
      const mid = /\r?\na=mid:(\S+)/.exec(block)?.[1];
      const opus = /\r?\na=rtpmap:(\d+) opus\/48000/i.exec(block)?.[1];
      if (!mid || !opus || !mids.has(mid)) return block;
      const fmtp = new RegExp(`(\\r?\\na=fmtp:${opus} )([^\\r\\n]*)`);
      if (fmtp.test(block)) return block.replace(fmtp, (_, head, params) => (/(^|;)\s*usedtx=/.test(params) ? `${head}${params}` : `${head}${params};usedtx=1`));
      return block.replace(new RegExp(`(\\r?\\na=rtpmap:${opus} [^\\r\\n]*)`), `$1\r\na=fmtp:${opus} usedtx=1`);
    })
    .join('');
}

/**
 * The answer with each named section's payload types of its wanted codec (and their retransmission
 * types) moved to the front: the publisher sends the first codec of the answer, and the media server
 * answers with the codec the publisher asked for rather than its own first choice.
 * @param {string} answer
 * @param {Map<string, string>} codecs wanted codec name (such as vp9) by section mid
 */
export function codecsPreferred(answer, codecs) {
  if (codecs.size === 0) return answer;
  return answer
    .split(/(?=\r?\nm=)/)
    .map((block) => {
      const mid = /\r?\na=mid:(\S+)/.exec(block)?.[1];
      const wanted = mid ? codecs.get(mid) : undefined;
      const mline = /^(\r?\nm=\w+ \d+ \S+ )([\d ]+)/.exec(block);
      if (!wanted || !mline) return block;
      const types = mline[2].trim().split(' ');
      const named = new Set([...block.matchAll(/\r?\na=rtpmap:(\d+) ([^/\s]+)\//g)].filter((m) => m[2].toLowerCase() === wanted.toLowerCase()).map((m) => m[1]));
      const repairs = [...block.matchAll(/\r?\na=fmtp:(\d+) apt=(\d+)/g)].filter((m) => named.has(m[2])).map((m) => m[1]);
      const first = types.filter((t) => named.has(t) || repairs.includes(t));
      if (first.length === 0) return block;
      return block.replace(mline[0], `${mline[1]}${[...first, ...types.filter((t) => !first.includes(t))].join(' ')}`);
    })
    .join('');
}
