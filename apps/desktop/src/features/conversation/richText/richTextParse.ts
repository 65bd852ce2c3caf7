// Turns message text into blocks and inline tokens. Pure text work: the renderer makes DOM text
// nodes from the pieces, so nothing of a message is ever read as markup.

export type RichBlock = { kind: 'code'; raw: string } | { kind: 'text'; text: string };

export type InlineToken =
  | { kind: 'text'; text: string }
  | { kind: 'bold' | 'italic' | 'code' | 'spoiler'; text: string }
  | { kind: 'link'; url: string };

const FENCE = '```';
// A fence runs to the nearest following fence, across lines; an unclosed fence stays text.
const FENCED_BLOCK = /(```[\s\S]*?```)/;

/** The link shape: the scheme, then everything up to white space, angle brackets or quotes. */
const LINK_SOURCE = String.raw`https?:\/\/[^\s<>"']+`;

// One alternation in order of precedence: where two kinds match at one position the earlier wins.
const INLINE_TOKEN = new RegExp(
  String.raw`\*\*[^*]+\*\*|\*[^*]+\*|` + '`[^`]+`' + String.raw`|\|\|[^|]+\|\||` + LINK_SOURCE,
  'g',
);

export function splitBlocks(content: string): RichBlock[] {
  const blocks: RichBlock[] = [];
  for (const piece of content.split(FENCED_BLOCK)) {
    if (piece === '') continue;
    if (piece.length >= 6 && piece.startsWith(FENCE) && piece.endsWith(FENCE)) {
      blocks.push({ kind: 'code', raw: piece.slice(3, -3) });
    } else {
      blocks.push({ kind: 'text', text: piece });
    }
  }
  return blocks;
}

function classify(token: string): InlineToken {
  if (token.length > 4 && token.startsWith('**') && token.endsWith('**')) return { kind: 'bold', text: token.slice(2, -2) };
  if (token.length > 2 && token.startsWith('*') && token.endsWith('*')) return { kind: 'italic', text: token.slice(1, -1) };
  if (token.length > 2 && token.startsWith('`') && token.endsWith('`')) return { kind: 'code', text: token.slice(1, -1) };
  if (token.length > 4 && token.startsWith('||') && token.endsWith('||')) return { kind: 'spoiler', text: token.slice(2, -2) };
  return { kind: 'link', url: token };
}

/** Tokens of one text piece; contents are never parsed again, so there is no nesting. */
export function tokenizeInline(text: string): InlineToken[] {
  const tokens: InlineToken[] = [];
  let last = 0;
  for (const match of text.matchAll(INLINE_TOKEN)) {
    const at = match.index;
    if (at > last) tokens.push({ kind: 'text', text: text.slice(last, at) });
    tokens.push(classify(match[0]));
    last = at + match[0].length;
  }
  if (last < text.length) tokens.push({ kind: 'text', text: text.slice(last) });
  return tokens;
}

/** Every link in the whole text, code included, in order. */
export function linksIn(content: string): string[] {
  return Array.from(content.matchAll(new RegExp(LINK_SOURCE, 'g')), (m) => m[0]);
}

/** Links that get a preview under the text. */
export const PREVIEWED_LINKS = 2;

export type ParsedPiece = { kind: 'code'; raw: string } | { kind: 'text'; tokens: InlineToken[] };

export interface ParsedRichText {
  pieces: ParsedPiece[];
  /** The links that get a preview, in order. */
  previews: string[];
}

/** The line break that only separates text from a code block would show as an empty line beside the panel. */
function besideCode(blocks: RichBlock[], at: number, text: string): string {
  let shown = text;
  if (blocks[at - 1]?.kind === 'code') shown = shown.replace(/^\r?\n/, '');
  if (blocks[at + 1]?.kind === 'code') shown = shown.replace(/\r?\n$/, '');
  return shown;
}

/** Texts parsed lately; a list shows the same messages again on every opening. */
const PARSED_KEPT = 600;
const parsed = new Map<string, ParsedRichText>();

/**
 * A whole message's pieces and previews. The answer depends on the text alone, so it is kept by
 * the text: an edited message has another text and is parsed anew.
 */
export function parseRichText(content: string): ParsedRichText {
  const kept = parsed.get(content);
  if (kept) return kept;
  const blocks = splitBlocks(content);
  const result: ParsedRichText = {
    pieces: blocks.map((block, i) => (block.kind === 'code' ? block : { kind: 'text', tokens: tokenizeInline(besideCode(blocks, i, block.text)) })),
    previews: linksIn(content).slice(0, PREVIEWED_LINKS),
  };
  // The oldest entry leaves first (a Map keeps insertion order).
  if (parsed.size >= PARSED_KEPT) parsed.delete(parsed.keys().next().value as string);
  parsed.set(content, result);
  return result;
}

export interface CodeBlockParts {
  label: string;
  body: string;
}

/** A short first line (a line break at position 1 to 19) is the language label. */
export function codeBlockParts(raw: string): CodeBlockParts {
  const lineBreak = raw.indexOf('\n');
  if (lineBreak >= 1 && lineBreak <= 19) {
    return { label: raw.slice(0, lineBreak).trim() || 'kod', body: raw.slice(lineBreak + 1) };
  }
  return { label: 'code', body: raw };
}

/** What a spoiler is read as until it is opened: its words stay hidden from the ear too. */
export const SPOKEN_SPOILER = 'gizli metin';

/** The text as it reads without its markup: the words of each token, code as written, spoilers unsaid. */
export function spokenText(content: string): string {
  return splitBlocks(content)
    .map((block) =>
      block.kind === 'code'
        ? block.raw
        : tokenizeInline(block.text)
            .map((token) => (token.kind === 'link' ? token.url : token.kind === 'spoiler' ? SPOKEN_SPOILER : token.text))
            .join(''),
    )
    .join(' ')
    .replace(/\s+/g, ' ')
    .trim();
}
