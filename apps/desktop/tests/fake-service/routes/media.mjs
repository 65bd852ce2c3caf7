// @ts-check
import { ServiceError, badRequest, notFound } from '../errors.mjs';
import { attachmentRecord, nextId } from '../state.mjs';
import { Reply } from '../router.mjs';
import { requireText } from './helpers.mjs';

/** Signatures the service trusts more than the name or the declared type. */
const SIGNATURES = [
  { mime: 'image/png', test: (/** @type {Buffer} */ b) => b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) },
  { mime: 'image/jpeg', test: (/** @type {Buffer} */ b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff },
  { mime: 'image/gif', test: (/** @type {Buffer} */ b) => b.subarray(0, 4).toString('latin1') === 'GIF8' },
  { mime: 'image/webp', test: (/** @type {Buffer} */ b) => b.subarray(0, 4).toString('latin1') === 'RIFF' && b.subarray(8, 12).toString('latin1') === 'WEBP' },
  { mime: 'audio/wav', test: (/** @type {Buffer} */ b) => b.subarray(0, 4).toString('latin1') === 'RIFF' && b.subarray(8, 12).toString('latin1') === 'WAVE' },
  { mime: 'application/pdf', test: (/** @type {Buffer} */ b) => b.subarray(0, 5).toString('latin1') === '%PDF-' },
  { mime: 'audio/ogg', test: (/** @type {Buffer} */ b) => b.subarray(0, 4).toString('latin1') === 'OggS' },
];

/**
 * @param {Buffer} data
 * @param {string} filename
 * @param {string | undefined} declared
 */
export function detectMime(data, filename, declared) {
  const found = SIGNATURES.find((s) => s.test(data));
  if (found) return found.mime;
  // WebM starts with an EBML header whether it holds sound or picture; the recorder's voice notes are
  // audio, so only a declared video type makes it video.
  if (data.subarray(0, 4).equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3]))) {
    return declared?.startsWith('video/') ? 'video/webm' : 'audio/webm';
  }
  if (/\.mp4$/i.test(filename) || declared === 'video/mp4') return 'video/mp4';
  if (declared?.startsWith('text/') || /\.txt$/i.test(filename)) return 'text/plain';
  return 'application/octet-stream';
}

/** @param {import('../router.mjs').Router} r */
export function registerMediaRoutes(r) {
  r.post('/api/v1/media/upload', (ctx) => {
    const file = ctx.parts.find((/** @type {any} */ p) => p.name === 'file' && p.filename !== undefined);
    if (!file) throw badRequest('Yüklenecek dosya bulunamadı.');
    if (file.data.length === 0) throw badRequest('Dosya boş.');
    const durationText = ctx.parts.find((/** @type {any} */ p) => p.name === 'duration_ms' && p.filename === undefined)?.data.toString('utf8');
    let duration;
    if (durationText !== undefined) {
      duration = Number.parseInt(durationText, 10);
      if (!/^\d+$/.test(durationText) || duration <= 0) throw badRequest('Geçersiz kayıt süresi.');
    }
    const filename = file.filename.replace(/[\\/]/g, '_').slice(0, 200) || 'dosya';
    const id = nextId(ctx.state, 'med');
    const media = { id, owner_id: ctx.user.id, filename, mime: detectMime(file.data, filename, file.contentType), data: file.data, duration_ms: duration, consumed_by: new Set() };
    ctx.state.media.set(id, media);
    return new Reply(201, attachmentRecord(media));
  });

  r.get('/api/v1/media/:mediaId', (ctx) => {
    const media = ctx.state.media.get(ctx.params.mediaId);
    if (!media) throw notFound('Medya bulunamadı.');
    if (media.consumed_by.has(ctx.user.id)) throw new ServiceError(410, 'media_consumed', 'Bu medya zaten görüntülendi.');
    return new Reply(200, media.data, { 'Content-Type': media.mime, 'Cache-Control': 'private, max-age=3600' });
  });

  r.post('/api/v1/media/:mediaId/consume-once', (ctx) => {
    const media = ctx.state.media.get(ctx.params.mediaId);
    if (!media) throw notFound('Medya bulunamadı.');
    // Only view-once media is spent, and never for the person who sent it.
    if (media.filename.startsWith('view_once_') && media.owner_id !== ctx.user.id) media.consumed_by.add(ctx.user.id);
  });

  r.get('/api/v1/stickers', (ctx) =>
    [...ctx.state.stickers.values()].filter((s) => s.owner_id === ctx.user.id).map(({ id, title, media_url }) => ({ id, title, media_url })),
  );

  r.post('/api/v1/stickers', (ctx) => {
    const title = requireText(ctx.body, 'title', 'Çıkartma adı gerekli.');
    const mediaUrl = requireText(ctx.body, 'media_url', 'Çıkartma görseli gerekli.');
    const id = nextId(ctx.state, 'stk');
    ctx.state.stickers.set(id, { id, owner_id: ctx.user.id, title, media_url: mediaUrl });
    return new Reply(201, { id, title, media_url: mediaUrl });
  });
}
