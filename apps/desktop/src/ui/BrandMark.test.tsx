import { describe, expect, it } from 'vitest';
import { render } from 'preact';
import { BrandMark } from './BrandMark';

describe('BrandMark', () => {
  it.each([
    [undefined, '36'],
    [54, '54'],
  ])('with size %s is %s px square, labelled for assistive technology', (size, pixels) => {
    const host = document.createElement('div');
    render(<BrandMark size={size} />, host);
    const svg = host.querySelector('svg')!;
    expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox')]).toEqual([pixels, pixels, '0 0 48 48']);
    expect(svg.getAttribute('aria-label')).toBe('Tomiza');
  });

  it('gives each mark its own gradient, so hiding one never blanks another', () => {
    const host = document.createElement('div');
    render(
      <>
        <BrandMark size={42} />
        <BrandMark />
      </>,
      host,
    );
    const marks = [...host.querySelectorAll('svg')].map((svg) => ({
      id: svg.querySelector('linearGradient')!.id,
      fill: svg.querySelector('rect')!.getAttribute('fill'),
    }));
    expect(marks[0].id).not.toBe(marks[1].id);
    for (const mark of marks) {
      expect(mark.id).toMatch(/^tomiza-mark-bg/);
      expect(mark.fill).toBe(`url(#${mark.id})`);
    }
  });
});
