/**
 * Layer choices for cameras: a subscriber gets the layer its tile needs, and nothing while the tile
 * is hidden. A simulcast camera (one encoding per layer) is switched to another encoding at that
 * encoding's next key frame, asked for at once, with sequence numbers and timestamps continued, so the
 * subscriber sees one stream. A VP9 camera with spatial layers in one stream is cut above the chosen
 * layer: higher layers' packets are dropped and the end of the kept layer's frame carries the marker.
 */

/**
 * The fields of a VP9 payload descriptor the filter needs, or null when there is none to read.
 * @param {Uint8Array | undefined} payload
 */
export function vp9Descriptor(payload) {
  if (!payload || payload.length === 0) return null;
  const first = payload[0];
  let at = 1;
  if (first & 0x80) {
    // Picture id: one byte, or two when its high bit is set.
    if (payload.length <= at) return null;
    at += payload[at] & 0x80 ? 2 : 1;
  }
  let spatial = 0;
  if (first & 0x20) {
    if (payload.length <= at) return null;
    spatial = (payload[at] >> 1) & 0x07;
  }
  return { interPicture: (first & 0x40) !== 0, start: (first & 0x08) !== 0, end: (first & 0x04) !== 0, spatial };
}

/** Video qualities of the protocol, in the order of the layers they name. */
const QUALITY_OFF = 3;

/**
 * The spatial layer a subscriber's track settings ask for: the smallest layer at least as large as
 * the tile, else the largest; by quality when no size is given; -1 while the tile is hidden.
 * @param {{ width: number, height: number }[]} layers the published layers, smallest first
 * @param {{ disabled: boolean, quality: number, width: number, height: number }} setting
 */
export function layerFor(layers, setting) {
  if (setting.disabled || (setting.width === 0 && setting.height === 0 && setting.quality === QUALITY_OFF)) return -1;
  const last = Math.max(0, layers.length - 1);
  if (setting.width > 0 || setting.height > 0) {
    const index = layers.findIndex((layer) => layer.width >= setting.width && layer.height >= setting.height);
    return index === -1 ? last : index;
  }
  return Math.min(setting.quality, last);
}

/**
 * One subscriber's filter over a VP9 stream; until a layer is chosen every layer passes.
 * @param {() => void} requestKeyframe
 * @param {() => void} [onNeedsChanged] the layers it needs changed: a switch ended at a key frame
 */
export function createLayerFilter(requestKeyframe, onNeedsChanged = () => {}) {
  let target = Infinity;
  let current = Infinity;
  let dropped = 0;
  return {
    /** @param {number} layer the highest spatial layer to pass; -1 passes nothing */
    select(layer) {
      target = layer;
      if (target > current) requestKeyframe();
    },
    /**
     * The highest spatial layer this subscriber needs of its publisher: the one it gets and, while a
     * switch up waits for its key frame, the one it switches to; Infinity before a choice, -1 for none.
     */
    needs() {
      return Math.max(target, current);
    },
    /**
     * The packet's new sequence number and marker, or null when it is dropped.
     * @param {{ sequenceNumber: number, marker: boolean }} header
     * @param {Uint8Array} payload
     */
    pass(header, payload) {
      const descriptor = vp9Descriptor(payload);
      if (descriptor?.start && descriptor.spatial === 0 && (target < current || (target > current && !descriptor.interPicture))) {
        current = target;
        onNeedsChanged();
      }
      if (current < 0 || (descriptor && descriptor.spatial > current)) {
        dropped += 1;
        return null;
      }
      const endsLayer = Boolean(descriptor?.end) && descriptor?.spatial === current;
      return { sequenceNumber: (((header.sequenceNumber - dropped) % 0x10000) + 0x10000) % 0x10000, marker: header.marker || endsLayer };
    },
  };
}

/** The encodings' stream ids of the client library, by quality (low, medium, high). */
const RIDS = ['q', 'h', 'f'];

/**
 * The encoding (rid) of a published layer.
 * @param {{ quality: number, rid?: string }} layer
 */
export const ridOf = (layer) => layer.rid || RIDS[layer.quality] || '';

/**
 * Whether a packet starts a key frame.
 * @param {string} mimeType such as video/vp8
 * @param {Uint8Array} payload
 */
export function startsKeyFrame(mimeType, payload) {
  if (!payload || payload.length === 0) return false;
  if (mimeType === 'video/vp8') {
    const first = payload[0];
    // The start of the first partition carries the frame header, whose lowest bit is 0 for a key frame.
    if (!(first & 0x10) || (first & 0x07) !== 0) return false;
    let at = 1;
    if (first & 0x80) {
      const extension = payload[at] ?? 0;
      at += 1;
      if (extension & 0x80) at += (payload[at] ?? 0) & 0x80 ? 2 : 1;
      if (extension & 0x40) at += 1;
      if (extension & 0x30) at += 1;
    }
    return at < payload.length && (payload[at] & 0x01) === 0;
  }
  if (mimeType === 'video/vp9') {
    const descriptor = vp9Descriptor(payload);
    return Boolean(descriptor?.start && descriptor.spatial === 0 && !descriptor.interPicture);
  }
  if (mimeType === 'video/h264') {
    const type = payload[0] & 0x1f;
    const key = (/** @type {number} */ nal) => nal === 5 || nal === 7;
    if (type === 28) return (payload[1] & 0x80) !== 0 && key(payload[1] & 0x1f);
    if (type === 24) {
      for (let at = 1; at + 2 < payload.length; at += 2 + ((payload[at] << 8) | payload[at + 1])) if (key(payload[at + 2] & 0x1f)) return true;
      return false;
    }
    return key(type);
  }
  return false;
}

/** How long a switch waiting for its encoding's key frame waits before asking for one again. */
export const KEYFRAME_ASK_INTERVAL_MS = 250;

/**
 * One subscriber's view of a simulcast camera: until a layer is chosen, the default encoding from its
 * first packet; after a choice, the chosen encoding from its next key frame on. A choice made before
 * its encoding sends anything is kept; while the chosen encoding's packets arrive without a key frame,
 * one is asked for again now and then, since a request sent before the encoding flowed reached no one.
 * @param {{ mimeType: string, defaultRid: () => string | undefined, requestKeyframe: (rid: string) => void, onNeedsChanged?: () => void }} options
 *   onNeedsChanged: the encodings it needs changed without a choice: a switch ended at a key frame
 */
export function createSimulcastForwarder({ mimeType, defaultRid, requestKeyframe, onNeedsChanged = () => {} }) {
  /** @type {string | null | undefined} the chosen encoding; null while hidden; undefined before a choice */
  let wanted;
  /** @type {string | null | undefined} the encoding forwarded now; null while waiting for a key frame */
  let current;
  let seqOffset = 0;
  let tsOffset = 0;
  /** @type {{ sequenceNumber: number, timestamp: number, at: number } | null} */
  let last = null;
  let askedAt = -Infinity;
  return {
    /** @param {string | null} rid the encoding to forward; null forwards nothing */
    select(rid) {
      wanted = rid;
      if (rid === null) current = null;
      else if (rid !== current) requestKeyframe(rid);
    },
    /**
     * The encodings this subscriber needs of its publisher: the one it gets and, while a switch waits
     * for its key frame, the one it switches to; null while that is not known yet (no choice made and
     * no encoding arrived), when any of them may be the one it gets.
     * @returns {string[] | null}
     */
    needs() {
      if (wanted === undefined) {
        const rid = current ?? defaultRid();
        return rid === undefined || rid === null ? null : [rid];
      }
      return [...new Set([wanted, current])].filter((rid) => typeof rid === 'string');
    },
    /** The subscriber lost its picture: a key frame of the encoding it gets, or is switching to. */
    requestKeyframe() {
      const rid = wanted === undefined ? (current ?? defaultRid()) : wanted;
      if (rid !== null && rid !== undefined) requestKeyframe(rid);
    },
    /**
     * The packet's sequence number and timestamp on the subscriber's stream, or null when it is not forwarded.
     * @param {string} rid
     * @param {{ sequenceNumber: number, timestamp: number }} header
     * @param {Uint8Array} payload
     * @param {number} now milliseconds
     */
    pass(rid, header, payload, now) {
      const target = wanted === undefined ? defaultRid() : wanted;
      if (target === null || target === undefined) return null;
      if (current === undefined && wanted === undefined) current = target;
      if (rid === target && current !== target) {
        if (startsKeyFrame(mimeType, payload)) {
          const switched = current !== undefined && current !== null;
          current = target;
          if (last) {
            seqOffset = (last.sequenceNumber + 1 - header.sequenceNumber) & 0xffff;
            const elapsed = Math.max(1, Math.round((now - last.at) * 90));
            tsOffset = (last.timestamp + elapsed - header.timestamp) >>> 0;
          }
          // The encoding left behind may now go unwanted.
          if (switched) onNeedsChanged();
        } else if (now - askedAt >= KEYFRAME_ASK_INTERVAL_MS) {
          askedAt = now;
          requestKeyframe(target);
        }
      }
      if (rid !== current) return null;
      const forwarded = { sequenceNumber: (header.sequenceNumber + seqOffset) & 0xffff, timestamp: (header.timestamp + tsOffset) >>> 0 };
      last = { ...forwarded, at: now };
      return forwarded;
    },
  };
}

/**
 * Which layers of a camera anyone in the room needs, as its publisher is told them so that it
 * encodes only those: a layer is wanted when a subscriber gets it or is switching to it. Each
 * subscriber's need is its encodings (simulcast), null when that is not known yet (then any layer
 * may be the one it gets), or the highest spatial layer it takes of one stream (VP9; -1 for none).
 * Nobody subscribed wants nothing.
 * @param {{ quality: number, rid?: string }[]} layers the published layers, smallest first
 * @param {(string[] | number | null)[]} needs one per subscriber
 * @returns {{ quality: number, enabled: boolean }[]}
 */
export function wantedQualities(layers, needs) {
  return layers.map((layer, index) => ({
    quality: layer.quality,
    enabled: needs.some((need) => need === null || (typeof need === 'number' ? index <= need : need.includes(ridOf(layer)))),
  }));
}
