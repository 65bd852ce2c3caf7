import { bench, describe } from 'vitest';
import { MESSAGE_CAP } from './messageLists';
import type { IncomingMessage } from './conversationsSlice';
import { makeStore, message } from '../testing/store';

// A busy evening: 1,000 "message.created" events spread over 20 conversations that already hold the
// full 200 messages each, applied the way the gateway dispatch applies them. The table's time per
// iteration is the time of one whole burst; the goal is at most 20 ms.
const CONVERSATIONS = 20;
const BURST = 1_000;
const ITERATIONS = 50;
const WARMUP = 5;

const { store, state } = makeStore();
for (let c = 0; c < CONVERSATIONS; c += 1) {
  state().setMessages(
    `c${c}`,
    Array.from({ length: MESSAGE_CAP }, (_, i) => message(`seed-${c}-${i}`, { conversation_id: `c${c}` })),
  );
}

// A screen subscribed to the open conversation, as the conversation view is.
let shown = state().messagesByConv.c0;
store.subscribe((s) => {
  if (s.messagesByConv.c0 !== shown) shown = s.messagesByConv.c0;
});

// The events as the gateway hands them over: parsed from the frames' JSON text, with the list fields
// and counters left to the normaliser, as the service may send them. Made ahead of time so that only
// the store's work is measured.
let serial = 0;
function burstOfEvents(): { type: 'message.created'; message: IncomingMessage }[] {
  return Array.from({ length: BURST }, (_, i) => {
    serial += 1;
    const frame = JSON.stringify({
      type: 'message.created',
      message: {
        id: `live-${serial}`,
        conversation_id: `c${i % CONVERSATIONS}`,
        sender_id: 'u2',
        sender_username: 'oyuncu',
        sender_display_name: 'Oyuncu',
        content: `mesaj ${serial}`,
        message_type: 'text',
        reply_to_message_id: null,
        created_at: '2025-01-01T20:00:00Z',
      },
    });
    return JSON.parse(frame);
  });
}
// tinybench may run a few calls beyond the asked iterations; spare bursts cover them.
const bursts = Array.from({ length: ITERATIONS + WARMUP + 20 }, burstOfEvents);
let next = 0;

describe(`burst of ${BURST} message.created over ${CONVERSATIONS} conversations at the ${MESSAGE_CAP} cap`, () => {
  bench(
    'one burst (goal ≤ 20 ms)',
    () => {
      const events = bursts[next % bursts.length];
      next += 1;
      for (const event of events) state().appendMessage(event.message.conversation_id, event.message);
    },
    { iterations: ITERATIONS, warmupIterations: WARMUP, time: 0 },
  );
});
