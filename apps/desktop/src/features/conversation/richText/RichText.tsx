import { memo } from 'preact/compat';
import { boundedText } from '../conversationRows';
import { CodeBlock } from './CodeBlock';
import { LinkEmbed } from './LinkEmbed';
import { parseRichText, type InlineToken } from './richTextParse';
import { ShieldedLink } from './ShieldedLink';
import { SpoilerText } from './SpoilerText';

export interface RichTextProps {
  content: string;
  /** Text on the accent-coloured own bubble. */
  inverted?: boolean;
}

function Inline({ token, inverted }: { token: InlineToken; inverted: boolean }) {
  switch (token.kind) {
    case 'text':
      return <>{token.text}</>;
    case 'bold':
      return <strong class="font-semibold">{token.text}</strong>;
    case 'italic':
      return <em>{token.text}</em>;
    case 'code':
      return (
        <code
          class={`rounded-md border px-1 py-px font-mono text-[0.75rem] ${
            inverted ? 'border-[rgba(255,255,255,0.35)] bg-[rgba(255,255,255,0.2)] text-white' : 'border-accent-text bg-surface-2 text-ink'
          }`}
        >
          {token.text}
        </code>
      );
    case 'spoiler':
      return <SpoilerText text={token.text} />;
    case 'link':
      return (
        // In the own bubble a link keeps the bubble's text colour and is marked by its underline:
        // a tint of its own fell below 4.5:1 on some palettes' bubble gradients.
        <ShieldedLink
          href={token.url}
          class={`underline underline-offset-2 ${inverted ? 'hover:opacity-80' : 'text-accent-text hover:opacity-80'}`}
        />
      );
  }
}

/**
 * A message's text: fenced code blocks, inline marks, spoilers, shielded links and up to two link
 * previews. Everything becomes text nodes; no part of a message is read as markup. A text past the
 * bound shows its beginning and an ellipsis.
 */
export const RichText = memo(function RichText({ content, inverted = false }: RichTextProps) {
  const { text, cut } = boundedText(content);
  const { pieces, previews } = parseRichText(text);
  return (
    <div
      class={`flex flex-col gap-1.5 whitespace-pre-wrap break-words text-[0.84375rem] leading-[1.56] [overflow-wrap:anywhere] ${
        inverted ? 'text-white' : 'text-ink'
      }`}
      data-part="rich-text"
    >
      {pieces.map((piece, i) =>
        piece.kind === 'code' ? (
          <CodeBlock key={i} raw={piece.raw} />
        ) : (
          <div key={i}>
            {piece.tokens.map((token, j) => (
              <Inline key={j} token={token} inverted={inverted} />
            ))}
          </div>
        ),
      )}
      {cut ? <span data-part="text-cut">…</span> : null}
      {previews.map((url, i) => (
        <LinkEmbed key={i} url={url} />
      ))}
    </div>
  );
});
