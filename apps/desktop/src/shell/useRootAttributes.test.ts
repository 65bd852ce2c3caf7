import { afterEach, describe, expect, it, vi } from 'vitest';
import { drawnWithoutGpu, isWideWindow } from './useRootAttributes';

describe('how the engine draws', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  const loseContext = vi.fn();
  it.each([
    ['no GPU context (none, or only a software one)', () => null, true],
    ['a GPU context, given back at once', () => ({ getExtension: () => ({ loseContext }) }), false],
    ['a refusal', () => { throw new Error('blocked'); }, true],
  ])('%s', (_name, context, software) => {
    vi.stubGlobal('WebGLRenderingContext', class {});
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(context as never);
    expect(drawnWithoutGpu()).toBe(software);
    if (!software) expect(loseContext).toHaveBeenCalled();
  });
});

describe('room for the right panel', () => {
  it.each([
    [1280, 100, true],
    [1279, 100, false],
    [1280, 125, false],
    [1600, 125, true],
    [1280, 200, false],
    [1088, 85, true],
  ])('a %i px window at %i %% is wide: %s', (width, zoom, wide) => {
    expect(isWideWindow(width, zoom)).toBe(wide);
  });
});
