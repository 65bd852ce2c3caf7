import { describe, expect, it } from 'vitest';
import { rovingTarget, type RovingOptions } from './roving';

const tabs: RovingOptions = { orientation: 'horizontal', wrap: true };
const vertical: RovingOptions = { orientation: 'vertical', wrap: true };
const radios: RovingOptions = { orientation: 'both', wrap: true };
const rows: RovingOptions = { orientation: 'vertical', wrap: false };

describe('rovingTarget', () => {
  it.each([
    ['a row of tabs moves right', 'ArrowRight', 0, 3, tabs, 1],
    ['past the last tab comes the first', 'ArrowRight', 2, 3, tabs, 0],
    ['before the first tab comes the last', 'ArrowLeft', 0, 3, tabs, 2],
    ['a row of tabs ignores Up and Down', 'ArrowDown', 0, 3, tabs, null],
    ['vertical tabs ignore Left and Right', 'ArrowRight', 1, 3, vertical, null],
    ['vertical tabs move down', 'ArrowDown', 1, 3, vertical, 2],
    ['radios take both axes', 'ArrowUp', 0, 4, radios, 3],
    ['radios take both axes (right)', 'ArrowRight', 3, 4, radios, 0],
    ['Home reaches the first', 'Home', 5, 9, rows, 0],
    ['End reaches the last', 'End', 0, 9, rows, 8],
    ['a list stops at its top', 'ArrowUp', 0, 9, rows, 0],
    ['a list stops at its end', 'ArrowDown', 8, 9, rows, 8],
    ['a list moves up a row', 'ArrowUp', 4, 9, rows, 3],
    ['nothing chosen yet: Down starts at the first', 'ArrowDown', -1, 5, rows, 0],
    ['nothing chosen yet: Up starts at the last', 'ArrowUp', -1, 5, rows, 4],
    ['a chosen item gone past the end: Up starts at the last', 'ArrowUp', 7, 5, radios, 4],
    ['an empty group moves nowhere', 'End', 0, 0, rows, null],
    ['other keys are left alone', 'Enter', 1, 3, radios, null],
    ['Tab is left alone', 'Tab', 1, 3, radios, null],
  ] as const)('%s', (_name, key, index, count, options, expected) => {
    expect(rovingTarget(key, index, count, options)).toBe(expected);
  });
});
