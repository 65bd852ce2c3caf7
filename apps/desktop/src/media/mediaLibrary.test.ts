import { afterEach, describe, expect, it, vi } from 'vitest';

afterEach(() => {
  vi.doUnmock('./mediaLibraryValues');
  vi.resetModules();
});

describe('loadMediaLibrary', () => {
  it('fills in the library values only when loaded, once for all callers', async () => {
    const library = await import('./mediaLibrary');
    expect(library.Room).toBeUndefined();
    const first = library.loadMediaLibrary();
    expect(library.loadMediaLibrary()).toBe(first);
    await first;
    const real = await import('livekit-client');
    expect(library.Room).toBe(real.Room);
    expect(library.Track.Source.Microphone).toBe(real.Track.Source.Microphone);
    expect(library.ConnectionState.Connected).toBe(real.ConnectionState.Connected);
  });

  it('tries again after a load that failed', async () => {
    let fail = true;
    vi.doMock('./mediaLibraryValues', async (original) => {
      if (fail) throw new Error('missing script');
      return original();
    });
    const library = await import('./mediaLibrary');
    await expect(library.loadMediaLibrary()).rejects.toThrow();
    expect(library.Room).toBeUndefined();
    fail = false;
    vi.resetModules();
    await library.loadMediaLibrary();
    expect(library.Room).toBeDefined();
  });
});
