import { describe, expect, it } from 'vitest';
import { pollDraft, restoredDraft, scheduleInstant, textBoxHeight, typingNoticeDue } from './composerLogic';

describe('typingNoticeDue', () => {
  it.each([
    [1, 0, false],
    [3_001, 0, true],
    [5_000, 2_000, false],
    [5_001, 2_000, true],
  ])('at %i after a notice at %i', (now, last, due) => {
    // The first stroke after load is due: the last notice is "never" (0) and page time is far past it.
    expect(typingNoticeDue(now, last)).toBe(due);
  });
});

describe('textBoxHeight', () => {
  it.each([
    [10, 36],
    [80, 80],
    [500, 144],
  ])('%i -> %i', (content, height) => {
    expect(textBoxHeight(content)).toBe(height);
  });
});

describe('pollDraft', () => {
  it.each([
    [' Q ', ['A', ' ', 'B'], { question: 'Q', options: ['A', 'B'] }],
    ['Q', ['A', '', ''], null],
    ['  ', ['A', 'B'], null],
  ])('%j %j', (question, options, draft) => {
    expect(pollDraft(question, options)).toEqual(draft);
  });
});

describe('scheduleInstant', () => {
  it('turns a local time into a UTC instant', () => {
    expect(scheduleInstant('2026-03-04T05:06')).toBe(new Date(2026, 2, 4, 5, 6).toISOString());
    expect(scheduleInstant('')).toBeNull();
    expect(scheduleInstant('yarın')).toBeNull();
  });
});

describe('restoredDraft', () => {
  it('puts the unsent text in front of what was typed since', () => {
    expect(restoredDraft('gg', '')).toBe('gg');
    expect(restoredDraft('gg', 'wp')).toBe('gg\nwp');
  });
});
