import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../api/apiError';
import type { AttachmentRecord } from '../../api/records';
import { formatFileSize } from '../../lib/display';
import { act } from 'preact/test-utils';
import type { ComponentChild } from 'preact';
import { fakeEndpoints, makeStore, namesHidingText, renderUi, repeatedButtonNames, settle } from '../../testing';

const media = vi.hoisted(() => ({ fetched: [] as string[], fail: new Set<string>(), failNext: new Map<string, unknown[]>() }));
vi.mock('../../api/client', async (original) => ({
  ...(await original<typeof import('../../api/client')>()),
  fetchMediaBlobUrl: async (address: string) => {
    media.fetched.push(address);
    if (media.fail.has(address)) throw new Error('404');
    const next = media.failNext.get(address)?.shift();
    if (next !== undefined) throw next;
    return `blob:${address}`;
  },
  fetchMediaOnce: async (address: string) => `blob:once:${address}`,
}));

const { AttachmentView } = await import('./AttachmentView');
const { VOICE_NOTE_SUMMARY } = await import('./VoiceNoteCard');
const { MEDIA_RETRY_FIRST_MS, MEDIA_RETRY_MAX_MS } = await import('./useMediaUrl');
const { Avatar } = await import('./Avatar');
const { ViewOnceItem } = await import('./ViewOnceItem');
const { attachmentKind, nextPlaybackRate } = await import('./attachmentKind');
const { createAttachmentActions } = await import('./attachmentActions');
const { AttachmentActionsContext } = await import('./attachmentsContext');

const attachment = (name: string, mime: string, extra: Partial<AttachmentRecord> = {}): AttachmentRecord => ({
  id: `a-${name}`,
  download_url: `/api/v1/media/${name}`,
  original_filename: name,
  detected_mime: mime,
  size_bytes: 2048,
  ...extra,
});

/** Overlays are drawn in the page's overlay layer, not inside the rendered item. */
const overlayOrNull = (selector: string) => document.querySelector<HTMLElement>(`#overlay-root ${selector}`);
const overlay = (selector: string) => {
  const found = overlayOrNull(selector);
  if (!found) throw new Error(`no overlay matches ${selector}`);
  return found;
};
const pressEscapeOnBody = () =>
  act(() => {
    (document.activeElement as HTMLElement | null)?.blur();
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  });

// The ways out of a viewer: a click beside the picture, its close button, Escape wherever the focus is.
const closings: [string, (ui: ReturnType<typeof renderUi>) => void][] = [
  ['a click beside it', (ui) => ui.click(overlay('[data-part="dialog-backdrop"]'))],
  ['its close button', (ui) => ui.click(overlay('[data-part="dialog-close"]'))],
  ['Escape with the focus on the page', () => pressEscapeOnBody()],
];

beforeEach(() => {
  media.fetched.length = 0;
  media.fail.clear();
  media.failNext.clear();
});

describe('attachmentKind', () => {
  it.each([
    ['view_once_x.pdf', 'application/pdf', 'view-once'],
    ['view_once_x.mp4', 'video/mp4', 'view-once'],
    ['sticker_gg.png', 'image/png', 'sticker'],
    ['sticker_kurallar.pdf', 'application/pdf', 'file'],
    ['foto.jpg', 'image/jpeg', 'image'],
    ['not.webm', 'audio/webm', 'voice'],
    ['klip.mp4', 'video/mp4', 'video'],
    ['rapor.txt', 'text/plain', 'file'],
  ])('%s (%s) is %s', (name, mime, kind) => {
    expect(attachmentKind({ original_filename: name, detected_mime: mime })).toBe(kind);
  });

  it.each([
    [0, '1 KB'],
    [1536, '2 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.00 MB'],
    [5_347_738, '5.10 MB'],
  ])('%s bytes read %s', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });

  it('the speed steps 1, 1.5, 2 and back to 1', () => {
    expect([1, 1.5, 2].map(nextPlaybackRate)).toEqual([1.5, 2, 1]);
  });
});

describe('AttachmentView', () => {
  it.each([
    ['an image', attachment('foto.png', 'image/png'), '[data-part="image"] img'],
    ['a sticker', attachment('sticker_gg.png', 'image/png'), '[data-part="sticker"]'],
    ['a video', attachment('klip.mp4', 'video/mp4'), '[data-part="video"] video'],
    ['a file', attachment('rapor.pdf', 'application/pdf'), '[data-part="file-chip"]'],
  ])('%s shows as such once loaded', async (_name, item, selector) => {
    const ui = renderUi(<AttachmentView attachment={item} />);
    await settle();
    expect(ui.find(selector)).not.toBeNull();
    // Files are fetched only when downloaded.
    expect(media.fetched).toEqual(item.detected_mime === 'application/pdf' ? [] : [item.download_url]);
  });

  it('an image that fails to load falls back to the file chip', async () => {
    media.fail.add('/api/v1/media/foto.png');
    const ui = renderUi(<AttachmentView attachment={attachment('foto.png', 'image/png')} />);
    await settle();
    expect(ui.find('[data-part="file-chip"]')?.textContent).toContain('foto.png');
  });

  describe('media that could not be fetched', () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());
    const wait = async (ms: number) => {
      await act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
      await settle();
    };
    const away = () => new TypeError('Failed to fetch');
    const busy = () => new ApiError(503, 'unavailable', 'Sunucu hatası (503)');
    const expired = () => new ApiError(401, 'media_fetch_failed', 'Medya yüklenemedi.');

    it.each([
      ['a picture, the network away', attachment('foto.png', 'image/png'), [away(), away()], '[data-part="image"] img', 'foto.png'],
      ['a voice note, the service busy', attachment('not.webm', 'audio/webm'), [busy(), busy()], '[data-part="voice-note"] audio', 'Ses dosyası yüklenemedi.'],
      ['a picture met by an access token that expired meanwhile', attachment('yeni.png', 'image/png'), [expired(), expired()], '[data-part="image"] img', 'yeni.png'],
    ])('%s: says so, and shows once the service answers again, asked ever less often', async (_name, item, failures, shownLoaded, failedText) => {
      media.failNext.set(item.download_url, failures);
      const ui = renderUi(<AttachmentView attachment={item} />);
      await settle();
      expect(ui.host.textContent).toContain(failedText);
      expect(ui.find(shownLoaded)).toBeNull();
      await wait(MEDIA_RETRY_FIRST_MS);
      expect(media.fetched).toHaveLength(2);
      await wait(2 * MEDIA_RETRY_FIRST_MS - 1);
      expect(media.fetched).toHaveLength(2);
      await wait(1);
      expect(media.fetched).toHaveLength(3);
      expect(ui.find(shownLoaded)).not.toBeNull();
      await wait(10 * MEDIA_RETRY_MAX_MS);
      expect(media.fetched).toHaveLength(3);
    });

    it('an avatar shows its initial meanwhile, and its picture once the service answers again', async () => {
      media.failNext.set('/api/v1/media/av9', [away()]);
      const ui = renderUi(<Avatar name="Zeynep" avatarUrl="/api/v1/media/av9" />);
      await settle();
      expect(ui.find('img')).toBeNull();
      expect(ui.host.textContent).toContain('Z');
      await wait(MEDIA_RETRY_FIRST_MS);
      expect(ui.find('img')?.getAttribute('src')).toBe('blob:/api/v1/media/av9');
    });

    it('one the service refused is not asked for again', async () => {
      const item = attachment('gitti.png', 'image/png');
      media.failNext.set(item.download_url, [new ApiError(404, 'media_fetch_failed', 'Medya yüklenemedi.')]);
      const ui = renderUi(<AttachmentView attachment={item} />);
      await wait(10 * MEDIA_RETRY_MAX_MS);
      expect(media.fetched).toEqual([item.download_url]);
      expect(ui.find('[data-part="file-chip"]')).not.toBeNull();
    });

    it('one that left the screen is not asked for again', async () => {
      const item = attachment('foto.png', 'image/png');
      media.failNext.set(item.download_url, [away(), away(), away()]);
      const ui = renderUi(<AttachmentView attachment={item} />);
      await settle();
      ui.rerender(<div />);
      await wait(10 * MEDIA_RETRY_MAX_MS);
      expect(media.fetched).toEqual([item.download_url]);
    });
  });

  it('with the data saver each gate names the picture it loads', async () => {
    const ui = renderUi(
      <div>
        <AttachmentView attachment={attachment('harita.png', 'image/png')} dataSaver />
        <AttachmentView attachment={attachment('skor.png', 'image/png')} dataSaver />
      </div>,
    );
    await settle();
    expect(ui.findAll('[data-part="data-saver-gate"]').map((b) => b.getAttribute('aria-label'))).toEqual([
      'Veri Tasarrufu Açık — Görseli Yükle (2 KB): harita.png',
      'Veri Tasarrufu Açık — Görseli Yükle (2 KB): skor.png',
    ]);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });

  it('with the data saver an image waits behind its gate; a voice note loads anyway', async () => {
    const ui = renderUi(
      <div>
        <AttachmentView attachment={attachment('foto.png', 'image/png')} dataSaver />
        <AttachmentView attachment={attachment('not.webm', 'audio/webm', { duration_ms: 400 })} dataSaver />
      </div>,
    );
    await settle();
    expect(ui.find('[data-part="data-saver-gate"]')?.textContent).toBe('Veri Tasarrufu Açık — Görseli Yükle (2 KB)');
    expect(media.fetched).toEqual(['/api/v1/media/not.webm']);
    expect(ui.find('[data-part="voice-note"]')?.textContent).toContain('Sesli Mesaj • 1 sn');
    ui.click('[data-part="data-saver-gate"]');
    await settle();
    expect(ui.find('[data-part="image"]')).not.toBeNull();
  });

  it.each(closings)('a click on a picture opens the lightbox in the overlay layer, outside the list; %s closes it', async (_how, closeIt) => {
    const ui = renderUi(<AttachmentView attachment={attachment('foto.png', 'image/png')} />);
    await settle();
    ui.click('[data-part="image"]');
    const lightbox = overlay('[data-modal="lightbox"]');
    expect(ui.host.contains(lightbox)).toBe(false);
    ui.click(overlay('[data-part="lightbox-image"]'));
    expect(overlayOrNull('[data-modal="lightbox"]')).not.toBeNull();
    closeIt(ui);
    expect(overlayOrNull('[data-modal="lightbox"]')).toBeNull();
  });

  it.each([
    [undefined, 'Sesli Mesaj'],
    [0, 'Sesli Mesaj'],
    [2600, 'Sesli Mesaj • 3 sn'],
  ])('a voice note of %s ms is titled %j; its speed button steps', async (duration, title) => {
    const ui = renderUi(<AttachmentView attachment={attachment('not.webm', 'audio/webm', { duration_ms: duration })} />);
    await settle();
    expect(ui.find('[data-part="voice-note"] span.flex-1')?.textContent).toBe(title);
    ui.click('[data-part="voice-rate"]');
    ui.click('[data-part="voice-rate"]');
    expect(ui.find('[data-part="voice-rate"]')?.textContent).toBe('2x');
  });

  it("a voice note's speed button is read with what it sets, and its transcript button as open or closed", async () => {
    const ui = renderUi(<AttachmentView attachment={attachment('not.webm', 'audio/webm')} />);
    await settle();
    const rate = () => ui.find('[data-part="voice-rate"]')?.getAttribute('aria-label');
    expect(rate()).toBe('1x: oynatma hızı');
    ui.click('[data-part="voice-rate"]');
    expect(rate()).toBe('1.5x: oynatma hızı');
    expect(namesHidingText(ui.find('[data-part="voice-note"]')!)).toEqual([]);

    const transcript = () => ui.find('[data-part="voice-note"] button[title="Yazıya Dök (STT)"]')!;
    expect(transcript().getAttribute('aria-expanded')).toBe('false');
    ui.click('[data-part="voice-note"] button[title="Yazıya Dök (STT)"]');
    expect(transcript().getAttribute('aria-expanded')).toBe('true');
    expect(document.getElementById(transcript().getAttribute('aria-controls') ?? '')?.textContent).toBe(VOICE_NOTE_SUMMARY);
  });
});

describe('ViewOnceItem', () => {
  const deps = () => ({
    fetchOnce: vi.fn(async (address: string) => `blob:${address}#${Math.random()}`),
    consume: vi.fn(async () => undefined),
    revoke: vi.fn(),
  });
  /** The item with its view-once fetches, report and revokes through the test's own actions. */
  const showItem = (item: AttachmentRecord, viewOnce: ReturnType<typeof deps>) => {
    const actions = createAttachmentActions({
      api: fakeEndpoints({}),
      store: makeStore().store,
      fetchBlob: async (address) => `blob:${address}`,
      fetchOnce: viewOnce.fetchOnce,
      revoke: viewOnce.revoke,
      save: () => undefined,
    });
    return renderUi(
      <AttachmentActionsContext.Provider value={{ ...actions, viewOnce }}>
        <ViewOnceItem attachment={item} />
      </AttachmentActionsContext.Provider>,
    );
  };

  it('opens once, spends the media, and on close revokes its own address and shows the consumed chip', async () => {
    const d = deps();
    const item = attachment('view_once_a.png', 'image/png');
    const ui = showItem(item, d);
    expect(ui.find('[data-part="view-once"]')?.textContent).toBe('🔥 Bir Kez Görüntüle (Fotoğraf) — Açmak için tıkla');
    ui.click('[data-part="view-once"]');
    await settle();
    const url = overlay('[data-part="view-once-viewer"] img').getAttribute('src');
    expect(d.consume).toHaveBeenCalledWith(item.id);
    ui.click(overlay('[data-part="view-once-viewer"] img'));
    expect(d.revoke).toHaveBeenCalledWith(url);
    expect(ui.find('[data-part="view-once-consumed"]')).not.toBeNull();
    expect(overlayOrNull('[data-modal="view-once-viewer"]')).toBeNull();
  });

  it.each(closings)('the viewer stands outside the item; %s closes it and spends the item', async (_how, closeIt) => {
    const d = deps();
    const ui = showItem(attachment('view_once_a.png', 'image/png'), d);
    ui.click('[data-part="view-once"]');
    await settle();
    expect(ui.host.contains(overlay('[data-modal="view-once-viewer"]'))).toBe(false);
    closeIt(ui);
    expect(overlayOrNull('[data-modal="view-once-viewer"]')).toBeNull();
    expect(d.revoke).toHaveBeenCalledTimes(1);
    expect(ui.find('[data-part="view-once-consumed"]')).not.toBeNull();
  });

  it('shown again, the item offers the button again and a second opening fetches afresh, never the revoked address', async () => {
    const d = deps();
    const item = attachment('view_once_a.mp4', 'video/mp4');
    const first = showItem(item, d);
    first.click('[data-part="view-once"]');
    await settle();
    first.click(overlay('[data-part="view-once-viewer"]'));
    const second = showItem(item, d);
    expect(second.find('[data-part="view-once"]')?.textContent).toContain('(Video)');
    second.click('[data-part="view-once"]');
    await settle();
    expect(d.fetchOnce).toHaveBeenCalledTimes(2);
    const revoked = d.revoke.mock.calls.map((c) => c[0]);
    expect(revoked).not.toContain(overlay('[data-part="view-once-viewer"] video').getAttribute('src'));
  });

  it('a failed fetch goes straight to the consumed chip', async () => {
    const d = { ...deps(), fetchOnce: vi.fn(async () => Promise.reject(new Error('410'))) };
    const ui = showItem(attachment('view_once_a.png', 'image/png'), d);
    ui.click('[data-part="view-once"]');
    await settle();
    expect(ui.find('[data-part="view-once-consumed"]')).not.toBeNull();
    expect(d.consume).not.toHaveBeenCalled();
  });
});

describe('Avatar', () => {
  it.each([
    ['ilker', 'I'],
    ['', 'T'],
  ])('the initial of %j is %s', (name, initial) => {
    const ui = renderUi(<Avatar name={name} />);
    expect(ui.find('[data-part="avatar"]')?.textContent).toBe(initial);
  });

  it.each([
    ['online', 'bg-emerald-600'],
    ['in_game', 'bg-indigo-500'],
    ['idle', 'bg-amber-600'],
    ['dnd', 'bg-rose-500'],
    ['offline', null],
    [undefined, null],
  ])('presence %s gives the dot %s', (presence, dotClass) => {
    const ui = renderUi(<Avatar name="Zeynep" presence={presence} />);
    const dot = ui.find('[data-part="presence-dot"]');
    expect(dot ? dotClass && dot.classList.contains(dotClass) : dot).toBe(dotClass ? true : null);
  });

  it('the frame comes from the store unless the caller passes one; an explicitly empty one means none', () => {
    const { store } = makeStore();
    const actions = createAttachmentActions({
      api: fakeEndpoints({}),
      store,
      fetchBlob: async (address) => `blob:${address}`,
      fetchOnce: async (address) => `blob:once:${address}`,
      revoke: () => undefined,
      save: () => undefined,
    });
    store.getState().setCosmeticsDirectory([{ user_id: 'u2', avatar_frame_css: 'cyber-neon' } as never]);
    const withStore = (ui: ComponentChild) => renderUi(<AttachmentActionsContext.Provider value={actions}>{ui}</AttachmentActionsContext.Provider>);
    const stored = withStore(<Avatar name="Z" userId="u2" />);
    const none = withStore(<Avatar name="Z" userId="u2" frameVariant="" />);
    const given = withStore(<Avatar name="Z" userId="u2" frameVariant="gold-crown" />);
    expect(stored.find('[data-part="avatar"]')?.className).toContain('t-frame-cyber-neon');
    expect(none.find('[data-part="avatar"]')?.className).not.toContain('t-frame-');
    expect(given.find('[data-part="avatar"]')?.className).toContain('t-frame-gold-crown');
  });

  it('a protected picture is fetched through the token-carrying client; other addresses are used as they are', async () => {
    const ui = renderUi(
      <div>
        <Avatar name="A" avatarUrl="/api/v1/media/av1" />
        <Avatar name="B" avatarUrl="https://cdn.example/b.png" />
      </div>,
    );
    await settle();
    expect(ui.findAll('img').map((img) => img.getAttribute('src'))).toEqual(['blob:/api/v1/media/av1', 'https://cdn.example/b.png']);
  });
});
