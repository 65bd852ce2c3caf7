import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { AuthCarousel, CAROUSEL_INTERVAL_MS } from './AuthCarousel';

let host: HTMLElement;

function mount() {
  act(() => render(<AuthCarousel />, host));
  const section = host.querySelector('section')!;
  return {
    slide: () => Number(section.dataset.slide),
    badge: () => section.querySelector('[data-part="badge"]')!.textContent,
    advance: (ms: number) => act(() => void vi.advanceTimersByTime(ms)),
    hover: () => act(() => void section.dispatchEvent(new MouseEvent('mouseenter'))),
    leave: () => act(() => void section.dispatchEvent(new MouseEvent('mouseleave'))),
    focus: (label: string) => act(() => (host.querySelector(`[aria-label="${label}"]`) as HTMLButtonElement).focus()),
    blur: () => act(() => (document.activeElement as HTMLElement).blur()),
    click: (label: string) => act(() => (host.querySelector(`[aria-label="${label}"]`) as HTMLButtonElement).click()),
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  host = document.createElement('div');
  document.body.append(host);
});
afterEach(() => {
  act(() => render(null, host));
  host.remove();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('AuthCarousel', () => {
  it('turns every interval and wraps after the fourth slide', () => {
    const c = mount();
    expect(c.badge()).toBe('1 / 4 • Akıcı Sohbet');
    c.advance(CAROUSEL_INTERVAL_MS - 1);
    expect(c.slide()).toBe(1);
    c.advance(1);
    expect(c.slide()).toBe(2);
    c.advance(3 * CAROUSEL_INTERVAL_MS);
    expect(c.slide()).toBe(1);
  });

  // The window goes to the back as the page sees it: the focus leaves, then comes back.
  const windowBack = () => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    act(() => void window.dispatchEvent(new Event('blur')));
  };
  const windowFront = () => {
    vi.mocked(document.hasFocus).mockReturnValue(true);
    act(() => void window.dispatchEvent(new Event('focus')));
  };

  it.each<[string, (c: ReturnType<typeof mount>) => void, (c: ReturnType<typeof mount>) => void]>([
    ['under the pointer', (c) => c.hover(), (c) => c.leave()],
    ['while the window is in the back', () => windowBack(), () => windowFront()],
    ['while the focus is on one of its controls', (c) => c.focus('Adım 2'), (c) => c.blur()],
    // Moving the focus between its own controls is still being inside it.
    ['while the focus moves between its controls', (c) => (c.focus('Önceki'), c.focus('Sonraki')), (c) => c.blur()],
  ])('stands still %s and starts a full interval on coming back', (_label, stop, resume) => {
    const c = mount();
    c.advance(5_000);
    stop(c);
    c.advance(20_000);
    expect(c.slide()).toBe(1);
    resume(c);
    c.advance(CAROUSEL_INTERVAL_MS - 1);
    expect(c.slide()).toBe(1);
    c.advance(1);
    expect(c.slide()).toBe(2);
  });

  it('stands still for someone who asked for less motion, and its controls still turn it', () => {
    let reduce = true;
    const listeners = new Set<() => void>();
    vi.spyOn(window, 'matchMedia').mockImplementation((query: string) => ({
      get matches() {
        return query === '(prefers-reduced-motion: reduce)' && reduce;
      },
      media: query,
      addEventListener: (_type: string, listener: () => void) => listeners.add(listener),
      removeEventListener: (_type: string, listener: () => void) => listeners.delete(listener),
    }) as unknown as MediaQueryList);
    const c = mount();
    c.advance(2 * CAROUSEL_INTERVAL_MS);
    expect(c.slide()).toBe(1);
    c.click('Sonraki');
    expect(c.slide()).toBe(2);
    // Changing the preference in the system takes effect without a reload.
    reduce = false;
    act(() => listeners.forEach((listener) => listener()));
    c.advance(CAROUSEL_INTERVAL_MS);
    expect(c.slide()).toBe(3);
  });

  it('stops on its pause button until pressed again, whatever the pointer and the focus do', () => {
    const c = mount();
    c.click('Durdur');
    c.blur();
    c.hover();
    c.leave();
    c.advance(4 * CAROUSEL_INTERVAL_MS);
    expect(c.slide()).toBe(1);
    c.click('Oynat');
    c.blur();
    c.advance(CAROUSEL_INTERVAL_MS);
    expect(c.slide()).toBe(2);
  });

  it('moves by dots and wrapping arrows without restarting the timer', () => {
    const c = mount();
    c.advance(5_000);
    c.click('Adım 4');
    expect(c.slide()).toBe(4);
    c.click('Sonraki');
    expect(c.slide()).toBe(1);
    c.click('Önceki');
    expect(c.slide()).toBe(4);
    c.advance(500);
    expect(c.slide()).toBe(1);
  });

  it('keeps dots and arrows working while hovered', () => {
    const c = mount();
    c.hover();
    c.click('Adım 3');
    c.click('Sonraki');
    expect(c.slide()).toBe(4);
    expect(c.badge()).toBe('4 / 4 • Hızlı Başlangıç');
  });
});
