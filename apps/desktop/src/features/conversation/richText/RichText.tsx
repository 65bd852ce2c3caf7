import { memo } from 'preact/compat';
import { CodeBlock } from './CodeBlock';
import { LinkEmbed } from './LinkEmbed';
import { linksIn, PREVIEWED_LINKS, splitBlocks, tokenizeInline, type InlineToken, type RichBlock } from './richTextParse';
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
          class={`rounded-md border px-1 py-px font-mono text-[12px] ${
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
        <ShieldedLink
          href={token.url}
          class={`underline underline-offset-2 ${inverted ? 'text-sky-100 hover:text-white' : 'text-accent hover:opacity-80'}`}
        />
      );
  }
}

/** The line break that only separates text from a code block would show as an empty line beside the panel. */
function besideCode(blocks: RichBlock[], at: number, text: string): string {
  let shown = text;
  if (blocks[at - 1]?.kind === 'code') shown = shown.replace(/^\r?\n/, '');
  if (blocks[at + 1]?.kind === 'code') shown = shown.replace(/\r?\n$/, '');
  return shown;
}

/**
 * A message's text: fenced code blocks, inline marks, spoilers, shielded links and up to two link
 * previews. Everything becomes text nodes; no part of a message is read as markup.
 */
export const RichText = memo(function RichText({ content, inverted = false }: RichTextProps) {
  const previews = linksIn(content).slice(0, PREVIEWED_LINKS);
  const blocks = splitBlocks(content);
  return (
    <div
      class={`flex flex-col gap-1.5 whitespace-pre-wrap break-words text-[13.5px] leading-[1.56] [overflow-wrap:anywhere] ${
        inverted ? 'text-white' : 'text-ink'
      }`}
      data-part="rich-text"
    >
      {blocks.map((block, i) =>
        block.kind === 'code' ? (
          <CodeBlock key={i} raw={block.raw} />
        ) : (
          <div key={i}>
            {tokenizeInline(besideCode(blocks, i, block.text)).map((token, j) => (
              <Inline key={j} token={token} inverted={inverted} />
            ))}
          </div>
        ),
      )}
      {previews.map((url, i) => (
        <LinkEmbed key={i} url={url} />
      ))}
    </div>
  );
});
