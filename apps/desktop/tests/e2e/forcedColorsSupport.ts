// Figures of a screen under forced colours, measured in the page (Chromium and the desktop host alike).

/**
 * A page expression answering, for the focused element, the focus indicator forced colours keep:
 * an outline drawn at least 1 px wide (a shadow is dropped by forced colours).
 */
export const FOCUS_INDICATOR = `(() => {
  const style = getComputedStyle(document.activeElement);
  return { outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1 ? style.outlineWidth + ' ' + style.outlineStyle : 'none' };
})()`;

/**
 * A page expression answering whether a chosen item of a group (a selected tab, a pressed filter) is
 * drawn apart from an unchosen one of the same group under forced colours: by a background, a text
 * colour, an outline or an edge that shows. A colour at less than half cover counts as none, as a
 * faint tint over the page's one background colour shows nothing. Running transitions end first.
 */
export const CHOSEN_APART = (chosen: string, other: string) => `(() => {
  document.getAnimations().filter((animation) => animation instanceof CSSTransition).forEach((animation) => animation.finish());
  const shown = (colour) => {
    const parts = colour.match(/[\\d.]+/g) ?? [];
    return parts.length === 4 && Number(parts[3]) < 0.5 ? 'none' : colour;
  };
  const look = (selector) => {
    const element = document.querySelector(selector);
    if (!element) return null;
    const s = getComputedStyle(element);
    const edge = s.borderTopStyle === 'none' || parseFloat(s.borderTopWidth) === 0 ? 'none' : shown(s.borderTopColor);
    return [shown(s.backgroundColor), s.color, s.outlineStyle === 'none' ? 'none' : s.outlineWidth + ' ' + shown(s.outlineColor), edge].join(' | ');
  };
  const a = look(${JSON.stringify(chosen)});
  const b = look(${JSON.stringify(other)});
  return { chosen: a, other: b, apart: a !== null && b !== null && a !== b };
})()`;

/**
 * A page expression answering how the first switch matching the selector shows under forced
 * colours: whether an edge marks where it is, and whether its knob stands apart from its track (a
 * colour of its own that covers), which is what tells on from off. Running transitions end first.
 */
export const SWITCH_SHOWN = (selector: string) => `(() => {
  document.getAnimations().filter((animation) => animation instanceof CSSTransition).forEach((animation) => animation.finish());
  const track = document.querySelector(${JSON.stringify(selector)});
  const knob = track?.firstElementChild;
  if (!track || !knob) return null;
  const t = getComputedStyle(track);
  const k = getComputedStyle(knob);
  const covers = (colour) => {
    const parts = colour.match(/[\\d.]+/g) ?? [];
    return !(parts.length === 4 && Number(parts[3]) < 0.5);
  };
  return {
    edge: t.borderTopStyle !== 'none' && parseFloat(t.borderTopWidth) >= 1 && covers(t.borderTopColor),
    knob: covers(k.backgroundColor) && k.backgroundColor !== t.backgroundColor,
  };
})()`;

/**
 * A page expression answering the names of the shown elements matching the selector that forced
 * colours leave without an edge (a border at least 1 px wide, in a colour that covers): a button
 * known by its fill alone is a bare word then, with nothing to say where it can be pressed.
 */
export const WITHOUT_EDGE = (selector: string) => `(() => {
  document.getAnimations().filter((animation) => animation instanceof CSSTransition).forEach((animation) => animation.finish());
  const covers = (colour) => {
    const parts = colour.match(/[\\d.]+/g) ?? [];
    return !(parts.length === 4 && Number(parts[3]) < 0.5);
  };
  return [...document.querySelectorAll(${JSON.stringify(selector)})]
    .filter((element) => element.getClientRects().length > 0)
    .filter((element) => {
      const s = getComputedStyle(element);
      return !(s.borderTopStyle !== 'none' && parseFloat(s.borderTopWidth) >= 1 && covers(s.borderTopColor) &&
        s.borderBottomStyle !== 'none' && parseFloat(s.borderBottomWidth) >= 1 && covers(s.borderBottomColor));
    })
    .map((element) => (element.getAttribute('aria-label') ?? element.textContent ?? '').trim());
})()`;
