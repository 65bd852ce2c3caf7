import { describe, expect, it } from 'vitest';
import { rootContainer } from './rootContainer';

describe('rootContainer', () => {
  it('answers the #root element', () => {
    const doc = document.implementation.createHTMLDocument('t');
    doc.body.innerHTML = '<div id="root"></div>';
    expect(rootContainer(doc)).toBe(doc.getElementById('root'));
  });

  it('stops start-up with the exact error when #root is missing', () => {
    const doc = document.implementation.createHTMLDocument('t');
    doc.body.innerHTML = '<div id="app"></div>';
    expect(() => rootContainer(doc)).toThrow(new Error('Root container #root not found'));
  });
});
