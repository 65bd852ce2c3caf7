import { describe, expect, it } from 'vitest';
import { pollDraft, restoredDraft, scheduleInstant, textBoxHeight, typingNoticeDue } from './composerLogic';

describe('typingNoticeDue', () => {
  it.each([
    ['the first stroke, even at the page clock\'s start', 1, null, true],
    ['within the interval', 1, 0, false],
    ['past the interval', 3_001, 0, true],
    ['just at the interval', 5_000, 2_000, false],
    ['just past it', 5_001, 2_000, true],
    ['a clock set back by an hour', 2_000, 3_602_000, true],
    ['a clock set back by a second', 1_000, 2_000, true],
  ])('%s: at %s after a notice at %s', (_name, now, last, due) => {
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
