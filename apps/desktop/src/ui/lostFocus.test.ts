import { afterEach, describe, expect, it, vi } from 'vitest';
import { keepFocusFromFalling, SETTLE_MS } from './lostFocus';

let stop: () => void = () => undefined;
afterEach(() => {
  stop();
  document.body.innerHTML = '';
});

/** Builds the page, starts the keeper with a fallback of `#fallback`, and focuses `#start`. */
function page(html: string) {
  document.body.innerHTML = html;
  stop = keepFocusFromFalling(() => document.getElementById('fallback'));
  document.getElementById('start')!.focus();
  expect(document.activeElement?.id).toBe('start');
}

const focusedId = async () => {
  await vi.waitFor(() => expect(document.activeElement).not.toBe(document.body));
  return document.activeElement?.id;
};

describe('a focused control that goes away', () => {
  it.each([
    [
      'a report handled in the console: the next report',
      `<div role="dialog" aria-modal="true" tabindex="-1"><ul id="list"><li id="gone"><button id="start">Uyar &amp; Kapat</button></li><li><button id="next">Uyar &amp; Kapat</button></li></ul></div><button id="fallback"></button>`,
      'next',
    ],
    [
      'a quest claimed: the next control of its dialog',
      `<div role="dialog" aria-modal="true" tabindex="-1" id="card"><h2>Görevler</h2><section id="gone"><button id="start">Ödülü Al</button></section><button id="close">Kapat</button></div>`,
      'close',
    ],
    [
      'a call banner cancelled, drawn beside the screen: where the work goes on, not the top of the page',
      `<div id="root"><div data-screen="signed-in"><button id="rail"></button></div><div id="gone"><button id="start">İptal</button></div></div><textarea id="fallback"></textarea>`,
      'fallback',
    ],
    [
      'a dialog closed with its opener gone: where the work goes on',
      `<div><div role="dialog" aria-modal="true" tabindex="-1" id="gone"><button id="start">Vazgeç</button></div></div><textarea id="fallback"></textarea>`,
      'fallback',
    ],
  ])('%s', async (_name, html, expected) => {
    page(html);
    document.getElementById('gone')!.remove();
    expect(await focusedId()).toBe(expected);
  });

  it.each([
    ['a replaced screen', 'data-screen="auth"'],
    ['the voice room left, whose leaving hands the focus to the channel', 'data-places-focus'],
  ])('leaves %s to place the focus itself', async (_name, marker) => {
    page(`<div id="app"><section><div ${marker} id="gone"><button id="start">Kes</button></div><button id="near"></button></section><button id="rail"></button></div><button id="fallback"></button>`);
    document.getElementById('gone')!.remove();
    // The keeper acts a task after it sees the change, and this task was queued before it saw it:
    // the second task queued here runs after the keeper's.
    await new Promise((resolve) => setTimeout(resolve, 0));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(document.activeElement).toBe(document.body);
  });

  it('leaves a focus placed first alone', async () => {
    page(`<div id="app"><button id="start"></button><button id="rail"></button></div><button id="fallback"></button><button id="other"></button>`);
    document.getElementById('other')!.focus();
    document.getElementById('other')!.remove();
    document.getElementById('rail')!.focus();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(document.activeElement?.id).toBe('rail');
  });

  it.each([
    ['waits for the place the page prefers when it comes', true, 'composer'],
    ['takes the page\'s other choice once the page has settled without it', false, 'sidebar'],
  ])('a dialog closed with its opener gone %s', async (_name, comes, expected) => {
    vi.useFakeTimers();
    try {
      document.body.innerHTML = `<div role="dialog" aria-modal="true" tabindex="-1" id="gone"><button id="start">Sunucu</button></div><div id="main"></div><button id="sidebar"></button>`;
      stop = keepFocusFromFalling((settled) => document.getElementById('composer') ?? (settled ? document.getElementById('sidebar') : null));
      document.getElementById('start')!.focus();
      document.getElementById('gone')!.remove();
      await vi.advanceTimersByTimeAsync(SETTLE_MS / 2);
      expect(document.activeElement).toBe(document.body);
      if (comes) document.getElementById('main')!.innerHTML = '<textarea id="composer"></textarea>';
      await vi.advanceTimersByTimeAsync(SETTLE_MS);
      expect(document.activeElement?.id).toBe(expected);
    } finally {
      vi.useRealTimers();
    }
  });
});
