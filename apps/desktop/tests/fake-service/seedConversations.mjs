// @ts-check
import { addConversation, addMessage, resolveUser } from './seed.mjs';
import { addMedia, gradientPng } from './seedShell.mjs';

/** @typedef {import('./state.mjs').State} State */

const RICH_SAMPLES = [
  '**GG EZ!** Bu akşam *rank* atıyoruz, `21:00` gibi hazır ol. ||sürpriz kadro||',
  'Ayar dosyası:\n```json\n{\n  "sens": 0.42,\n  "fov": 103,\n  "crosshair": "0;P;c;5;h;0"\n}\n```\nBunu dene.',
  'Klip: https://www.youtube.com/watch?v=dQw4w9WgXcQ ve yayın https://www.twitch.tv/tomiza',
  'Taktik:\n```ts\nconst smoke = (site: string) => `${site}-smoke`;\nexport const plan = ["A", "B"].map(smoke);\n```',
  'Bir *italik*, bir **kalın**, bir `kod` ve bir bağlantı https://tomiza.app/turnuva.',
];

/**
 * A direct conversation of two users with `count` messages of rich text, code blocks, links and
 * picture attachments, alternating senders a minute apart, the newest a minute ago.
 * @param {State} state
 * @param {{ members: [string, string], count: number }} spec
 */
export function addRichConversation(state, spec) {
  const conversation = addConversation(state, { kind: 'dm', members: spec.members });
  const pictures = spec.members.map((owner, i) =>
    addMedia(state, { owner, filename: `ekran_${i + 1}.png`, mime: 'image/png', data: gradientPng(240 + i * 40, 135, [79, 70, 229], [14, 165, 233]) }),
  );
  const start = Date.now() - spec.count * 60_000;
  for (let i = 0; i < spec.count; i += 1) {
    const withPicture = i % 7 === 3;
    addMessage(state, {
      conversation_id: conversation.id,
      sender: resolveUser(state, spec.members[i % 2]).id,
      content: `${RICH_SAMPLES[i % RICH_SAMPLES.length]} #${i + 1}`,
      message_type: withPicture ? 'media' : 'text',
      attachment_ids: withPicture ? [pictures[i % 2]] : [],
      created_at: new Date(start + i * 60_000).toISOString(),
    });
  }
  return conversation;
}
