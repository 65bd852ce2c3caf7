import { act } from 'preact/test-utils';
import { render } from 'preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CodeBlock, COPIED_MS } from './CodeBlock';
import { DroppedLinkShield } from './DroppedLinkShield';
import { RichText } from './RichText';

let host: HTMLElement;
function mount(node: preact.ComponentChild) {
  host = document.createElement('div');
  document.body.appendChild(host);
  act(() => render(node, host));
  return host;
}

afterEach(() => {
  act(() => render(null, host));
  host.remove();
  document.body.innerHTML = '';
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('RichText', () => {
  it('keeps markup in a message as plain text', () => {
    const root = mount(<RichText content={'<img src=x onerror="alert(1)"> **<b>kalın</b>**'} />);
    expect(root.querySelector('img')).toBeNull();
    expect(root.querySelector('b')).toBeNull();
    expect(root.querySelector('strong')?.textContent).toBe('<b>kalın</b>');
  });

  it('renders code blocks, spoilers and at most two previews', () => {
    const root = mount(
      <RichText
        content={'```ts\nconst a = 1\n``` ||gizli|| https://youtu.be/aaa https://youtu.be/bbb https://youtu.be/ccc'}
      />,
    );
    expect(root.querySelector('[data-part="code-block"] code')?.textContent).toBe('const a = 1\n');
    const spoiler = root.querySelector('[data-part="spoiler"]') as HTMLButtonElement;
    expect(spoiler.title).toBe('Spoiler — Görmek için tıkla');
    act(() => spoiler.click());
    expect(spoiler.title).toBe('Gizle');
    expect(root.querySelectorAll('[data-part="video-embed"]')).toHaveLength(2);
  });

  it.each([
    ['a click', 'click', 0, 'https://www.youtube.com/watch?v=abc', false],
    ['a click', 'click', 0, 'https://youtube.com.evil.test/watch?v=abc', true],
    ['a middle click', 'auxclick', 1, 'https://www.youtube.com/watch?v=abc', false],
    ['a middle click', 'auxclick', 1, 'https://youtube.com.evil.test/watch?v=abc', true],
    ['a right click', 'auxclick', 2, 'https://youtube.com.evil.test/watch?v=abc', false],
  ])('%s on %s shows the shield: %s', (_way, type, button, url, shielded) => {
    const root = mount(<RichText content={url} />);
    const link = root.querySelector('a') as HTMLAnchorElement;
    expect(link.rel).toBe('noopener noreferrer');
    const press = new MouseEvent(type, { bubbles: true, cancelable: true, button });
    act(() => {
      link.dispatchEvent(press);
    });
    expect(press.defaultPrevented).toBe(shielded);
    const shield = document.body.querySelector('[data-modal="link-shield"]');
    expect(Boolean(shield)).toBe(shielded);
    if (shielded) expect(shield?.querySelector('[data-part="shield-host"]')?.textContent).toBe('youtube.com.evil.test');
  });
});

describe('DroppedLinkShield', () => {
  const drop = (types: string[], data: Record<string, string>) => {
    for (const type of ['dragover', 'drop']) {
      const event = new Event(type, { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'dataTransfer', { value: { types, getData: (kind: string) => data[kind] ?? '' } });
      act(() => {
        document.body.dispatchEvent(event);
      });
      expect(event.defaultPrevented).toBe(types.includes('text/uri-list') && !types.includes('Files'));
    }
  };
  const shieldHost = () => document.body.querySelector('[data-modal="link-shield"] [data-part="shield-host"]')?.textContent ?? null;

  it.each([
    ['a foreign link', ['text/uri-list', 'text/plain'], '# dragged\r\nhttps://kotu.example/giris\r\n', 'kotu.example'],
    ['an allowed link', ['text/uri-list'], 'https://www.youtube.com/watch?v=abc', 'www.youtube.com'],
    ['a link to a local file', ['text/uri-list'], 'file:///etc/passwd', null],
    ['a file', ['Files', 'text/uri-list'], 'file:///home/a/resim.png', null],
    ['plain text', ['text/plain'], '', null],
  ])('%s dropped on the window shows the shield for: %s', (_what, types, uriList, host) => {
    mount(<DroppedLinkShield />);
    drop(types, { 'text/uri-list': uriList });
    expect(shieldHost()).toBe(host);
  });
});

describe('CodeBlock copy', () => {
  const press = async (root: HTMLElement) => {
    await act(async () => {
      (root.querySelector('button') as HTMLButtonElement).click();
    });
  };

  it('says "Kopyalandı" only when the clipboard took the text, for 1,600 ms from the first copy', async () => {
    vi.useFakeTimers();
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    const root = mount(<CodeBlock raw={'sh\necho hi'} />);
    await press(root);
    expect(writeText).toHaveBeenCalledWith('echo hi');
    expect(root.textContent).toContain('Kopyalandı');
    act(() => {
      vi.advanceTimersByTime(COPIED_MS - 600);
    });
    await press(root);
    act(() => {
      vi.advanceTimersByTime(600);
    });
    expect(root.textContent).toContain('Kopyala');
    expect(root.textContent).not.toContain('Kopyalandı');
  });

  it('stays "Kopyala" when the clipboard refuses', async () => {
    vi.stubGlobal('navigator', { clipboard: { writeText: vi.fn().mockRejectedValue(new Error('denied')) } });
    const root = mount(<CodeBlock raw="x" />);
    await press(root);
    expect(root.textContent).not.toContain('Kopyalandı');
  });
});
