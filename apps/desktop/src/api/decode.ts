// Building blocks of the decoders that check what the service sends where it enters. The service is
// another system: a field of the wrong type must not reach the store or a screen, where it would throw
// on every render. Optional fields of the wrong type become their empty value; a record without its
// id or with a broken required field is dropped (and logged once per shape), never handed on.

import * as v from 'valibot';

/** A decoder: takes anything, answers the record's own shape. */
export type Decoder<T> = v.GenericSchema<unknown, T>;

/** An opaque identifier; an empty text names nothing, so it counts as missing. */
export const id = v.pipe(v.string(), v.minLength(1));

/** A text the interface shows or compares; anything but a text reads as empty. */
export const text = v.fallback(v.string(), '');

/**
 * Characters that show nothing of their own but change how the text around them reads: bidirectional
 * controls turn the rest of a line around ("\u202Enimda" shows as "admin", and a toast that names it
 * reads backwards after the name), and zero-width characters and fillers make one name look like
 * another, or like none.
 */
const INVISIBLE_IN_NAMES = /[\u00AD\u061C\u115F\u1160\u180E\u200B\u200E\u200F\u202A-\u202E\u2060-\u2064\u2066-\u206F\u3164\uFEFF\uFFA0]|\u034F|\u17B4|\u17B5/gu;
/**
 * Joiners shape the letters of the scripts that use them (Arabic, the Indic scripts) and join emoji
 * into one (a family, a rainbow flag); after a Latin, Greek or Cyrillic letter, or anything else,
 * they show nothing.
 */
const STRAY_JOINERS = /(?<!(?=[\p{L}\p{M}])[^\p{Script=Latin}\p{Script=Greek}\p{Script=Cyrillic}])[\u200C\u200D](?!\p{Extended_Pictographic})/gu;
/** Tag characters spell a region's flag after a black flag; anywhere else they are hidden text. */
const STRAY_TAGS = /(?<!\u{1F3F4}[\u{E0020}-\u{E007F}]*)[\u{E0020}-\u{E007F}]/gu;

/** A name as it may be shown: without the characters that would make it pass for another name. */
export function visibleName(name: string): string {
  return name.replace(INVISIBLE_IN_NAMES, '').replace(STRAY_JOINERS, '').replace(STRAY_TAGS, '');
}

/**
 * A name (a user's, a server's, a channel's) that is only shown. A handle stays as sent: it names
 * its user in requests, and a changed one would name another.
 */
export const shownName = v.pipe(v.string(), v.transform(visibleName));

/** A name field; anything but a text reads as empty. */
export const nameText = v.fallback(shownName, '');

/** A name or null, such as a group's title; anything else reads as null. */
export const nameOrNull = v.fallback(v.nullable(shownName), null);

/**
 * A number the interface shows or counts with; anything but a finite number reads as 0 (JSON's
 * 1e999 parses as Infinity, which no count, size or badge can show).
 */
export const count = v.fallback(v.pipe(v.number(), v.finite()), 0);

/** A flag; anything but a real boolean reads as false. */
export const flag = v.fallback(v.boolean(), false);

/** A text or null, such as a media address; anything else reads as null. */
export const textOrNull = v.fallback(v.nullable(v.string()), null);

/** An id or null, such as the message a reply answers; anything else reads as null. */
export const idOrNull = v.fallback(v.nullable(id), null);

/** A field the service may leave out; when it is of the wrong type it reads as left out. */
export function maybe<S extends v.GenericSchema>(schema: S) {
  return v.fallback(v.optional(schema), undefined);
}

/**
 * A text with known values that the interface must still take when the service adds another one
 * (a conversation kind, a channel kind): the known values stay visible to the type checker.
 */
export function openChoice<T extends string>(): Decoder<T | (string & {})> {
  return text as Decoder<T | (string & {})>;
}

/** One of a fixed set of values; anything else reads as the given one. */
export function choice<const T extends readonly [string, ...string[]]>(values: T, otherwise: T[number]) {
  return v.fallback(v.picklist(values), otherwise);
}

// The first drop of each shape is logged; a flood of the same broken record writes one line.
const reportedShapes = new Set<string>();

function reportDropped(shape: string, issues: readonly v.BaseIssue<unknown>[]): void {
  if (reportedShapes.has(shape)) return;
  reportedShapes.add(shape);
  const first = issues[0];
  const where = first ? v.getDotPath(first) : null;
  console.warn(`dropped a "${shape}" from the service that did not decode${where ? ` (at ${where})` : ''}`);
}

/** The decoded record, or null when it does not decode (then it is logged once for its shape). */
export function decodeOrDrop<T>(shape: string, decoder: Decoder<T>, value: unknown): T | null {
  const result = v.safeParse(decoder, value);
  if (result.success) return result.output;
  reportDropped(shape, result.issues);
  return null;
}

/** The records of a list that decode, in order; the others are dropped. Anything but a list is empty. */
export function keepDecoded<T>(shape: string, decoder: Decoder<T>, items: unknown): T[] {
  if (!Array.isArray(items)) return [];
  const kept: T[] = [];
  for (const item of items) {
    const record = decodeOrDrop(shape, decoder, item);
    if (record !== null) kept.push(record);
  }
  return kept;
}

/** A list field of records: what is not a list reads as empty, and records that do not decode are left out. */
export function listOf<T>(shape: string, decoder: Decoder<T>) {
  // A fresh empty list for a missing field, never one shared between records.
  return v.fallback(
    v.pipe(
      v.unknown(),
      v.transform((items): T[] => keepDecoded(shape, decoder, items)),
    ),
    (): T[] => [],
  );
}

/** A list field of texts: what is not a list reads as empty, and entries that are not texts are left out. */
export const texts = v.fallback(
  v.pipe(
    v.unknown(),
    v.transform((items): string[] => (Array.isArray(items) ? items.filter((item): item is string => typeof item === 'string') : [])),
  ),
  (): string[] => [],
);

/**
 * An object from ids to records, such as each user's answer to an event. The result has no
 * prototype, so an id such as "constructor" or "__proto__" is kept as the entry it is and reads
 * nothing inherited. Entries that do not decode are left out; anything but an object reads as empty.
 */
export function byId<T>(shape: string, decoder: Decoder<T>) {
  return v.fallback(
    v.pipe(
      v.custom<Record<string, unknown>>((value) => typeof value === 'object' && value !== null && !Array.isArray(value)),
      v.transform((entries): Readonly<Record<string, T>> => {
        const map = Object.create(null) as Record<string, T>;
        for (const key of Object.keys(entries)) {
          const record = decodeOrDrop(shape, decoder, entries[key]);
          if (record !== null) map[key] = record;
        }
        return map;
      }),
    ),
    (): Readonly<Record<string, T>> => Object.create(null) as Record<string, T>,
  );
}

/** Raised for an answer that does not decode: the caller treats it like any other failed request. */
export class ContractError extends Error {
  constructor(readonly shape: string) {
    super(`the service's "${shape}" did not decode`);
    this.name = 'ContractError';
  }
}

/** The decoded answer, or a ContractError: an answer that is not its shape is a failed request. */
export function decodeAnswer<T>(shape: string, decoder: Decoder<T>, value: unknown): T {
  const record = decodeOrDrop(shape, decoder, value);
  if (record === null) throw new ContractError(shape);
  return record;
}

/**
 * The decoded list answer. Records that do not decode are left out, and so is a record whose id an
 * earlier one of the list already has: a message or a conversation sent twice shows once. An answer
 * that is not a list at all fails, so the caller keeps what it showed rather than emptying it.
 */
export function decodeListAnswer<T>(shape: string, decoder: Decoder<T>, value: unknown): T[] {
  if (!Array.isArray(value)) {
    reportDropped(`${shape} list`, []);
    throw new ContractError(`${shape} list`);
  }
  const seen = new Set<string>();
  return keepDecoded(shape, decoder, value).filter((record) => {
    const id = (record as { id?: unknown }).id;
    if (typeof id !== 'string') return true;
    if (seen.has(id)) return false;
    seen.add(id);
    return true;
  });
}
