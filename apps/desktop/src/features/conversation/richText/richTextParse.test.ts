import { describe, expect, it } from 'vitest';
import { codeBlockParts, linksIn, splitBlocks, spokenText, tokenizeInline } from './richTextParse';

describe('splitBlocks', () => {
  it.each([
    ['a ```js\nx``` b', [{ kind: 'text', text: 'a ' }, { kind: 'code', raw: 'js\nx' }, { kind: 'text', text: ' b' }]],
    ['``````', [{ kind: 'code', raw: '' }]],
    ['open ``` only', [{ kind: 'text', text: 'open ``` only' }]],
    ['```a``````b```', [{ kind: 'code', raw: 'a' }, { kind: 'code', raw: 'b' }]],
  ])('%j', (content, blocks) => {
    expect(splitBlocks(content)).toEqual(blocks);
  });
});

describe('tokenizeInline', () => {
  it.each([
    ['**gg** wp', [{ kind: 'bold', text: 'gg' }, { kind: 'text', text: ' wp' }]],
    ['*ez*', [{ kind: 'italic', text: 'ez' }]],
    ['****', [{ kind: 'text', text: '****' }]],
    // An asterisk inside bold markers: the first stays text, the single pair turns italic.
    ['**a*b**', [{ kind: 'text', text: '*' }, { kind: 'italic', text: 'a' }, { kind: 'text', text: 'b**' }]],
    ['`x` and ||secret||', [{ kind: 'code', text: 'x' }, { kind: 'text', text: ' and ' }, { kind: 'spoiler', text: 'secret' }]],
    ['||a|b||', [{ kind: 'text', text: '||a|b||' }]],
    ['**https://x.test/a**', [{ kind: 'bold', text: 'https://x.test/a' }]],
    ['see https://x.test/a. "q"', [{ kind: 'text', text: 'see ' }, { kind: 'link', url: 'https://x.test/a.' }, { kind: 'text', text: ' "q"' }]],
    ['<b>hi</b>', [{ kind: 'text', text: '<b>hi</b>' }]],
    ['**two\nlines**', [{ kind: 'bold', text: 'two\nlines' }]],
  ])('%j', (text, tokens) => {
    expect(tokenizeInline(text)).toEqual(tokens);
  });
});

describe('linksIn', () => {
  it('finds links in bold text and in code blocks, in order', () => {
    expect(linksIn('**https://a.test/1** ```\nhttps://b.test/2\n``` `http://c.test`')).toEqual([
      'https://a.test/1**',
      'https://b.test/2',
      'http://c.test`',
    ]);
  });
});

describe('codeBlockParts', () => {
  it.each([
    ['ts\nconst a = 1', { label: 'ts', body: 'const a = 1' }],
    ['  py  \nx', { label: 'py', body: 'x' }],
    ['   \nx', { label: 'kod', body: 'x' }],
    ['this first line is too long\nx', { label: 'code', body: 'this first line is too long\nx' }],
    ['\nleading', { label: 'code', body: '\nleading' }],
    ['no break', { label: 'code', body: 'no break' }],
    ['', { label: 'code', body: '' }],
  ])('%j', (raw, parts) => {
    expect(codeBlockParts(raw)).toEqual(parts);
  });
});

describe('spokenText', () => {
  it.each([
    ['**gg** *wp* `x`', 'gg wp x'],
    ['a ||sır|| b', 'a gizli metin b'],
    ['bak https://x.test/a\n```js\nlet a```', 'bak https://x.test/a js let a'],
    ['<b>hi</b>', '<b>hi</b>'],
  ])('%j', (content, spoken) => {
    expect(spokenText(content)).toBe(spoken);
  });
});
