import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore, type ShellNavigationControl } from '../store';
import { renderUi } from '../testing';
import { NOTICE_DURATION_MS, NoticeCard } from './NoticeCard';

const nav = { goHome: vi.fn(), openConversation: vi.fn(async () => undefined) } as unknown as ShellNavigationControl;

beforeEach(() => {
  vi.useFakeTimers();
  clientStore.setState({ notice: null, modal: null });
});
afterEach(() => vi.useRealTimers());

function page() {
  const ui = renderUi(
    <div>
      <button type="button" data-testid="before">Ayarlar</button>
      <div data-part="conversation">
        <textarea data-part="composer-input" />
      </div>
      <NoticeCard nav={nav} />
    </div>,
  );
  act(() => clientStore.getState().setNotice({ id: 'n1', title: 'Zeynep', body: 'Geliyorum', conversationId: 'c1' }));
  const inCard = (text: string) => [...ui.findAll<HTMLButtonElement>('[data-part="notice"] button')].find((b) => b.textContent?.includes(text) || b.getAttribute('aria-label') === text)!;
  /** The focus comes to the card from the button before it, as a Tab would bring it. */
  const tabIn = (text: string) => {
    act(() => ui.find<HTMLButtonElement>('[data-testid="before"]')!.focus());
    act(() => inCard(text).focus());
  };
  const leaveTime = () => act(() => void vi.advanceTimersByTime(NOTICE_DURATION_MS + 1));
  return { ui, inCard, tabIn, leaveTime };
}

describe('the notice card read aloud', () => {
  it('comes into a polite region that was in the page before it, and is no region of its own', () => {
    const ui = renderUi(<NoticeCard nav={nav} />);
    const region = ui.find('[data-part="notice-region"]')!;
    expect(region.getAttribute('aria-live')).toBe('polite');
    act(() => clientStore.getState().setNotice({ id: 'n1', title: 'Zeynep', body: 'Geliyorum' }));
    expect(ui.find('[data-part="notice-region"]')).toBe(region);
    const card = region.querySelector('[data-part="notice"]')!;
    expect(card.textContent).toContain('Geliyorum');
    expect(card.getAttribute('role')).toBeNull();
  });
});

describe('the notice card under the pointer', () => {
  it('stays while the pointer is on it, and goes its full time after the pointer left', () => {
    const { ui, leaveTime } = page();
    const card = () => ui.find('[data-part="notice"]');
    act(() => void card()!.dispatchEvent(new MouseEvent('mouseenter')));
    leaveTime();
    leaveTime();
    expect(card()).not.toBeNull();
    act(() => void card()!.dispatchEvent(new MouseEvent('mouseleave')));
    act(() => void vi.advanceTimersByTime(NOTICE_DURATION_MS - 1));
    expect(card()).not.toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    expect(card()).toBeNull();
  });
});

describe('the notice card by keyboard', () => {
  it('stays while the focus is in it, and goes its full time after the focus left', () => {
    const { ui, tabIn, leaveTime } = page();
    tabIn('Görüntüle');
    leaveTime();
    expect(ui.find('[data-part="notice"]')).not.toBeNull();
    act(() => ui.find<HTMLButtonElement>('[data-testid="before"]')!.focus());
    leaveTime();
    expect(ui.find('[data-part="notice"]')).toBeNull();
  });

  it.each([
    ['closed with Kapat, back to the control it came from', 'Kapat', 'before'],
    ['"Görüntüle" chosen, to the composer of the conversation', 'Görüntüle', 'composer'],
  ])('when %s', async (_, press, landing) => {
    const { ui, inCard, tabIn } = page();
    tabIn(press);
    const button = inCard(press);
    act(() => {
      // The engine blurs the pressed control as the card leaves the page under it.
      button.addEventListener('click', () => button.dispatchEvent(new FocusEvent('focusout', { bubbles: true, relatedTarget: null })));
      button.click();
    });
    await act(async () => await Promise.resolve());
    expect(ui.find('[data-part="notice"]')).toBeNull();
    expect(document.activeElement).toBe(ui.find(landing === 'before' ? '[data-testid="before"]' : '[data-part="composer-input"]'));
  });
});

describe('a dialog opened from the notice card', () => {
  it('gives the focus back to the composer, not to the card that is gone', async () => {
    const { ui, inCard, tabIn } = page();
    act(() => clientStore.getState().setNotice({ id: 'n2', title: 'Yeni Arkadaşlık İsteği', body: 'Elif', openFriendsModal: true }));
    tabIn('Görüntüle');
    act(() => inCard('Görüntüle').click());
    await act(async () => await Promise.resolve());
    expect(clientStore.getState().modal).toBe('friends');
    // Where the focus stands as the dialog opens is where the dialog hands it back.
    expect(document.activeElement).toBe(ui.find('[data-part="composer-input"]'));
  });
});
