import { act } from 'preact/test-utils';
import { render } from 'preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CodeBlock, COPIED_MS } from './CodeBlock';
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
    ['https://www.youtube.com/watch?v=abc', false],
    ['https://youtube.com.evil.test/watch?v=abc', true],
  ])('a click on %s shows the shield: %s', (url, shielded) => {
    const root = mount(<RichText content={url} />);
    const link = root.querySelector('a') as HTMLAnchorElement;
    expect(link.rel).toBe('noopener noreferrer');
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    act(() => {
      link.dispatchEvent(click);
    });
    expect(click.defaultPrevented).toBe(shielded);
    const shield = document.body.querySelector('[data-modal="link-shield"]');
    expect(Boolean(shield)).toBe(shielded);
    if (shielded) expect(shield?.querySelector('[data-part="shield-host"]')?.textContent).toBe('youtube.com.evil.test');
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
