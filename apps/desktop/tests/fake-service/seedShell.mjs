// @ts-check
import { deflateSync } from 'node:zlib';
import { addConversation, addFriendship, addMessage, addServer, addUser, resolveUser } from './seed.mjs';
import { nextId, nowIso } from './state.mjs';

/** @typedef {import('./state.mjs').State} State */

const minutesAgo = (/** @type {number} */ minutes) => new Date(Date.now() - minutes * 60_000).toISOString();

// ---- small media files, made in code so the repository holds no binaries ----

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

/** @param {Buffer} bytes */
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** @param {string} type @param {Buffer} data */
function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/**
 * A PNG of a diagonal two-colour gradient.
 * @param {number} width @param {number} height @param {[number, number, number]} from @param {[number, number, number]} to
 */
export function gradientPng(width, height, from, to) {
  const rows = [];
  for (let y = 0; y < height; y += 1) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x += 1) {
      const t = (x / width + y / height) / 2;
      for (let c = 0; c < 3; c += 1) row[1 + x * 3 + c] = Math.round(from[c] + (to[c] - from[c]) * t);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', header),
    pngChunk('IDAT', deflateSync(Buffer.concat(rows))),
    pngChunk('IEND', Buffer.alloc(0)),
  ]);
}

/** A mono 8 kHz WAV of a soft two-note chime, `seconds` long. @param {number} seconds */
export function chimeWav(seconds) {
  const rate = 8000;
  const samples = Math.round(rate * seconds);
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i += 1) {
    const t = i / rate;
    const freq = t < seconds / 2 ? 523.25 : 659.25;
    const envelope = Math.min(1, t * 20) * Math.max(0, 1 - (t % (seconds / 2)) / (seconds / 2));
    data.writeInt16LE(Math.round(Math.sin(2 * Math.PI * freq * t) * 9000 * envelope), i * 2);
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0, 'latin1');
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8, 'latin1');
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36, 'latin1');
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

/** A one-page PDF with a line of text. */
function tinyPdf() {
  return Buffer.from(
    '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n' +
      '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 120]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>endobj\n' +
      '4 0 obj<</Length 52>>stream\nBT /F1 18 Tf 20 60 Td (Turnuva Kurallari) Tj ET\nendstream endobj\n' +
      '5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n',
    'latin1',
  );
}

/**
 * @param {State} state
 * @param {{ owner: string, filename: string, mime: string, data: Buffer, duration_ms?: number }} item
 */
export function addMedia(state, item) {
  const id = nextId(state, 'med');
  state.media.set(id, {
    id,
    owner_id: resolveUser(state, item.owner).id,
    filename: item.filename,
    mime: item.mime,
    data: item.data,
    ...(item.duration_ms !== undefined ? { duration_ms: item.duration_ms } : {}),
    consumed_by: new Set(),
  });
  return id;
}

/** @param {State} state @param {string} user @param {string} text @param {number} minutes */
function addStory(state, user, text, minutes) {
  const id = nextId(state, 'sty');
  state.stories.set(id, { id, user_id: resolveUser(state, user).id, text_content: text, bg_gradient: 'cyber', created_at: minutesAgo(minutes) });
}

/**
 * What the signed-in shell needs to be seen: friends' stories, a group whose messages carry media of
 * every kind (picture, sticker, voice note, video, view-once photo, file), links to share, and a
 * server of the demo account that the moderators closed.
 * @param {State} state
 */
export function seedShell(state) {
  addStory(state, 'zeynep', 'Bu akşam rank kasıyoruz, gelen? 🎯', 40);
  addStory(state, 'mert', 'Yeni klibim kanala düştü 🎬', 90);
  addStory(state, 'ayse', 'Turnuva kayıtları açıldı!', 300);

  const clips = addConversation(state, { kind: 'group_dm', title: 'Klip Arşivi', members: ['demo', 'kaan'] });
  const media = (/** @type {string} */ sender, /** @type {string} */ content, /** @type {string} */ id, /** @type {number} */ minutes) =>
    addMessage(state, { conversation_id: clips.id, sender, content, message_type: 'media', attachment_ids: [id], created_at: minutesAgo(minutes) });
  media('kaan', 'Dünkü maçtan ekran görüntüsü', addMedia(state, { owner: 'kaan', filename: 'mac-sonu.png', mime: 'image/png', data: gradientPng(320, 180, [79, 70, 229], [14, 165, 233]) }), 70);
  media('kaan', '', addMedia(state, { owner: 'kaan', filename: 'sticker_gg.png', mime: 'image/png', data: gradientPng(128, 128, [16, 185, 129], [250, 204, 21]) }), 68);
  addMessage(state, {
    conversation_id: clips.id,
    sender: 'kaan',
    content: '',
    message_type: 'voice_note',
    attachment_ids: [addMedia(state, { owner: 'kaan', filename: 'sesli-not.wav', mime: 'audio/wav', data: chimeWav(1.6), duration_ms: 1600 })],
    created_at: minutesAgo(66),
  });
  media('kaan', 'Ace klibi 🔥', addMedia(state, { owner: 'kaan', filename: 'ace-klibi.webm', mime: 'video/webm', data: Buffer.from([0x1a, 0x45, 0xdf, 0xa3, 0, 0, 0, 0]) }), 64);
  media('kaan', '', addMedia(state, { owner: 'kaan', filename: 'view_once_surpriz.png', mime: 'image/png', data: gradientPng(200, 200, [225, 29, 72], [244, 114, 182]) }), 62);
  media('kaan', 'Kurallar burada', addMedia(state, { owner: 'kaan', filename: 'turnuva-kurallari.pdf', mime: 'application/pdf', data: tinyPdf() }), 60);
  addMessage(state, {
    conversation_id: clips.id,
    sender: 'kaan',
    content: 'Taktik videosu: https://video.tomiza.test/izle?v=abc123 ve harita: https://harita.tomiza.test/ascent',
    created_at: minutesAgo(58),
  });

  const closed = addServer(state, {
    name: 'Eski Klan',
    owner: 'demo',
    channels: [{ name: 'genel', kind: 'text' }],
  });
  closed.suspended_notice = 'Sahte çekiliş duyuruları nedeniyle sunucu kapatıldı.';
}

// ---- the large account, for measuring ----

export const LARGE = { conversations: 20, messagesPerConversation: 200, servers: 5, friends: 50 };

const LINES = [
  'Bu akşam rank atıyor muyuz?',
  'Ses kanalına geçiyorum, gelin.',
  'Dünkü maç efsaneydi 🔥',
  'Haritada B bölgesini tutalım.',
  'Yeni sezonun ödülleri çok iyi.',
  'Biri ekran paylaşımı açabilir mi?',
  'GG WP herkese!',
  'Turnuva kayıtları yarın kapanıyor, unutmayın.',
];

/**
 * Makes the demo account as heavy as a long-time player's: 50 friends, 20 conversations of 200
 * messages each, 5 servers. Added on top of the demo data.
 * @param {State} state
 */
export function seedLarge(state) {
  const friends = [];
  for (let i = 1; i <= LARGE.friends; i += 1) {
    const name = `oyuncu${String(i).padStart(2, '0')}`;
    addUser(state, { username: name, display_name: `Oyuncu ${i}`, presence: i % 3 === 0 ? 'online' : i % 5 === 0 ? 'in_game' : 'offline' });
    addFriendship(state, 'demo', name, 'accepted');
    friends.push(name);
  }
  for (let c = 0; c < LARGE.conversations; c += 1) {
    const peers = c % 4 === 0 ? [friends[c], friends[c + 20], friends[c + 30]] : [friends[c]];
    const conversation =
      peers.length > 1
        ? addConversation(state, { kind: 'group_dm', title: `Takım ${c + 1}`, members: ['demo', ...peers] })
        : addConversation(state, { kind: 'dm', members: ['demo', peers[0]] });
    for (let m = 0; m < LARGE.messagesPerConversation; m += 1) {
      const mine = m % 3 === 2;
      addMessage(state, {
        conversation_id: conversation.id,
        sender: mine ? 'demo' : peers[m % peers.length],
        content: `${LINES[(m + c) % LINES.length]} (#${m + 1})`,
        created_at: minutesAgo((LARGE.messagesPerConversation - m) * 3 + c),
        read_by: m < LARGE.messagesPerConversation - 5 ? ['demo'] : [],
      });
    }
  }
  for (let s = 0; s < LARGE.servers; s += 1) {
    addServer(state, {
      name: `Klan ${s + 1}`,
      owner: 'demo',
      members: friends.slice(s * 10, s * 10 + 10),
      channels: [
        { name: 'genel', kind: 'text' },
        { name: 'taktik', kind: 'text' },
        { name: 'Genel Ses', kind: 'voice' },
      ],
    });
  }
  return nowIso();
}
