// The gateway listener: one table from event type to handler (the shell assembles it from the
// features' own `gatewayHandlers.ts`). It is installed when an account's gateway connection starts
// and removed when the account signs out or another replaces it. Like the rest of gateway/, it
// knows no feature.

import type { ServiceEndpoints } from '../api/endpoints';
import type { RecordId } from '../api/records';
import type { ClientState } from '../store';
import type { GatewayEvent, GatewayEventType } from './gatewayMessages';
import { announcedText } from '../lib/boundedText';

export type EventOf<T extends GatewayEventType> = Extract<GatewayEvent, { type: T }>;

/**
 * The types that several parts must hear: besides the table's one handler (if any), listeners that
 * come and go (the reconnect catch-up's anchors, a room's shared activities while it is on screen).
 * Every other type has its one handler in the table and nothing else.
 */
export type SharedGatewayEventType = 'message.created' | 'room.collab';

/** Hears every event of one shared type after the table's handler; answers how to stop. */
export type GatewaySubscribe = <T extends SharedGatewayEventType>(type: T, listener: (event: EventOf<T>) => void) => () => void;

/** What a handler may use; the shell builds it from the page's single instances, tests from fakes. */
export interface DispatchContext {
  state(): ClientState;
  /**
   * Runs a slice of a burst's events so that what shows the store hears the slice once; without it
   * every update is heard at once.
   */
  batch?(run: () => void): void;
  api: ServiceEndpoints;
  tones: {
    playMessage(): void;
    startIncomingRingtone(): void;
    stopRingtone(): void;
    playCallConnectedChime(): void;
    playCallDeclined(): void;
  };
  /** A system notification; its click focuses the window, then runs `onClick`. */
  notify(title: string, body: string, onClick?: () => void): void;
  /** The page is hidden or the window does not have the focus. */
  isAway(): boolean;
  now(): number;
  /** One timer per key: starting one replaces the pending timer of the same key. */
  restartTimer(key: string, ms: number, run: () => void): void;
  cancelTimer(key: string): void;
  /** Asks the desktop host to stage a published update; nothing outside the host. */
  stageUpdate(version: string, downloadUrl: string, announcement: string): Promise<void>;
  /** Ends a session the service has terminated: room, gateway, tokens, store. */
  endTerminatedSession(): void;
  nav: { openConversation(conversationId: RecordId, label: string | null): Promise<void> };
  /**
   * A conversation's pins and polls asked for again, through the same latest-only requests as the
   * conversation's own reloads, so an older answer never replaces a newer one.
   */
  lists: { reloadPins(conversationId: RecordId): Promise<unknown>; reloadPolls(conversationId: RecordId): Promise<unknown> };
  subscribe: GatewaySubscribe;
}

export type GatewayHandler<T extends GatewayEventType> = (event: EventOf<T>, ctx: DispatchContext) => void | Promise<unknown>;

/** At most one handler per type; a type without one is ignored. */
export type GatewayHandlerTable = { [T in GatewayEventType]?: GatewayHandler<T> };

/** Joins the features' tables; a type claimed twice is a mistake caught at start, not a silent overwrite. */
export function assembleHandlers(tables: readonly GatewayHandlerTable[]): GatewayHandlerTable {
  const joined: Record<string, unknown> = {};
  for (const table of tables) {
    for (const [type, handler] of Object.entries(table)) {
      if (handler === undefined) continue;
      if (type in joined) throw new Error(`two gateway handlers for "${type}"`);
      joined[type] = handler;
    }
  }
  return joined as GatewayHandlerTable;
}

/** Message tones closer together than this play as one: a burst of events rings once. */
export const MESSAGE_TONE_GAP_MS = 250;

const lastTones = new WeakMap<DispatchContext, number>();

/**
 * The message tone of a handler: every handler that rings (messages, friendships, gifts,
 * announcements) shares one gap, so a burst of them rings once instead of stacking its tones into
 * one loud chord.
 */
export function playMessageTone(ctx: DispatchContext): void {
  const now = ctx.now();
  const last = lastTones.get(ctx);
  if (last !== undefined && now >= last && now - last < MESSAGE_TONE_GAP_MS) return;
  lastTones.set(ctx, now);
  ctx.tones.playMessage();
}

export type HandlerErrorReporter = (type: string, error: unknown) => void;

/** A handler that fails ends the handling of its message and nothing else; the failure is logged. */
export const reportToConsole: HandlerErrorReporter = (type, error) => {
  console.warn(`gateway "${type}" handler failed`, error);
};

/**
 * The listener for `GatewayClient.onEvent`. A handler's synchronous throw and its asynchronous
 * rejection are caught and reported the same way, so neither stops the delivery of later messages
 * nor surfaces as an unhandled rejection.
 */
export function createDispatcher(
  table: GatewayHandlerTable,
  ctx: DispatchContext,
  report: HandlerErrorReporter = reportToConsole,
): (event: GatewayEvent) => void {
  // A system notification says a few lines of what the service sent, however long it was.
  const notify = ctx.notify.bind(ctx);
  ctx = { ...ctx, notify: (title, body, onClick) => notify(announcedText(title), announcedText(body), onClick) };
  return (event) => {
    if (typeof event !== 'object' || event === null) return;
    const handler = (table as Record<string, GatewayHandler<GatewayEventType> | undefined>)[event.type];
    if (!handler) return;
    try {
      const result = handler(event as EventOf<GatewayEventType>, ctx);
      if (result && typeof (result as Promise<unknown>).then === 'function') {
        (result as Promise<unknown>).catch((error: unknown) => report(event.type, error));
      }
    } catch (error) {
      report(event.type, error);
    }
  };
}

/**
 * The listeners of the shared types. The dispatch hands them each event after the table's handler,
 * while it is installed: nothing of a signed-out account reaches them. A listener that throws is
 * reported like a handler and keeps neither the others nor later events from being heard.
 */
export function createGatewaySubscriptions() {
  const listeners = new Map<string, Set<(event: GatewayEvent) => void>>();
  const subscribe: GatewaySubscribe = (type, listener) => {
    // A listener of its own per subscription, so the same function subscribed twice stops twice.
    const entry = (event: GatewayEvent) => listener(event as EventOf<typeof type>);
    let ofType = listeners.get(type);
    if (!ofType) listeners.set(type, (ofType = new Set()));
    ofType.add(entry);
    return () => void ofType.delete(entry);
  };
  return {
    subscribe,
    deliver(event: GatewayEvent, report: HandlerErrorReporter = reportToConsole): void {
      const ofType = listeners.get(event.type);
      if (!ofType) return;
      for (const listener of [...ofType]) {
        try {
          listener(event);
        } catch (error) {
          report(event.type, error);
        }
      }
    },
    /** How many listeners are subscribed, for the checks that nothing is left behind. */
    count: () => [...listeners.values()].reduce((sum, ofType) => sum + ofType.size, 0),
  };
}

export type GatewaySubscriptions = ReturnType<typeof createGatewaySubscriptions>;

/** The part of the gateway client the dispatch needs. */
export interface DispatchSource {
  onEvent(listener: (event: GatewayEvent) => void): () => void;
}

/** The timers a context's `restartTimer` keeps, so that uninstalling cancels every one of them. */
export function createKeyedTimers() {
  const timers = new Map<string, ReturnType<typeof setTimeout>>();
  return {
    restart(key: string, ms: number, run: () => void) {
      const pending = timers.get(key);
      if (pending !== undefined) clearTimeout(pending);
      timers.set(
        key,
        setTimeout(() => {
          timers.delete(key);
          run();
        }, ms),
      );
    },
    cancel(key: string) {
      const pending = timers.get(key);
      if (pending !== undefined) clearTimeout(pending);
      timers.delete(key);
    },
    cancelAll() {
      for (const pending of timers.values()) clearTimeout(pending);
      timers.clear();
    },
  };
}

/**
 * Types handled the moment they arrive, ahead of any burst still waiting: a call rings and ends at
 * once, and an ended session takes nothing of the burst with it (it would land in a signed-out store).
 * None of them touches what the waiting events change.
 */
const URGENT_TYPES: ReadonlySet<string> = new Set<GatewayEventType>(['call.signal', 'session.terminated']);

/**
 * How long one task may apply waiting events before it hands the page back for input and a frame.
 * Each slice ends with one render of what it changed.
 */
export const DISPATCH_SLICE_MS = 8;

/** Runs `run` in a task of its own soon; a message port, which a hidden page does not throttle as it does timers. */
export function nextTask(run: () => void): void {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    run();
  };
  channel.port2.postMessage(null);
}

export interface DispatchOptions {
  table: GatewayHandlerTable;
  subscriptions?: GatewaySubscriptions;
  report?: HandlerErrorReporter;
  /** Where the waiting events are applied; tests run it at once or step it themselves. */
  schedule?: (run: () => void) => void;
  /** The clock of the slices, in ms. */
  clock?: () => number;
}

/**
 * Installs the dispatch on a gateway source: each event goes to its handler in the table, then to
 * the listeners of its type when it is a shared one. Events wait in arrival order and are applied in
 * slices of DISPATCH_SLICE_MS, each slice one store update for the page, so a burst of thousands
 * renders a few times instead of once per event and never holds the page for long; every event is
 * applied, in order. Urgent types do not wait. Answers the function that removes it, drops what still
 * waits and cancels the timers its handlers left (typing marks), so nothing of one account reaches
 * the next.
 */
export function installGatewayDispatch(
  source: DispatchSource,
  makeContext: (timers: ReturnType<typeof createKeyedTimers>) => DispatchContext,
  options: DispatchOptions,
): () => void {
  const timers = createKeyedTimers();
  const ctx = makeContext(timers);
  const dispatch = createDispatcher(options.table, ctx, options.report);
  const schedule = options.schedule ?? nextTask;
  const clock = options.clock ?? (() => performance.now());
  const handle = (event: GatewayEvent) => {
    dispatch(event);
    options.subscriptions?.deliver(event, options.report);
  };
  let waiting: GatewayEvent[] = [];
  let next = 0;
  let scheduled = false;
  let removed = false;
  const applySlice = () => {
    const until = clock() + DISPATCH_SLICE_MS;
    do handle(waiting[next++]);
    while (next < waiting.length && !removed && clock() < until);
  };
  const drain = () => {
    scheduled = false;
    if (removed || next >= waiting.length) return;
    if (ctx.batch) ctx.batch(applySlice);
    else applySlice();
    if (next >= waiting.length) {
      waiting = [];
      next = 0;
    } else if (!removed) {
      scheduled = true;
      schedule(drain);
    }
  };
  const stop = source.onEvent((event) => {
    if (typeof event !== 'object' || event === null || removed) return;
    if (URGENT_TYPES.has(event.type)) {
      if (event.type === 'session.terminated') {
        waiting = [];
        next = 0;
      }
      handle(event);
      return;
    }
    waiting.push(event);
    if (!scheduled) {
      scheduled = true;
      schedule(drain);
    }
  });
  return () => {
    removed = true;
    waiting = [];
    next = 0;
    stop();
    timers.cancelAll();
  };
}
