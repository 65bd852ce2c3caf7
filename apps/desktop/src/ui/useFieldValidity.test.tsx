import { useState } from 'preact/hooks';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
import { renderUi } from '../testing/render';
import { TextInput } from './TextInput';
import { useFieldValidity } from './useFieldValidity';

function Form({ verdict }: { verdict?: boolean }) {
  const [name, setName] = useState('');
  const [body, setBody] = useState('');
  const bodyValidity = useFieldValidity();
  return (
    <form>
      <TextInput required aria-label="Ad" aria-invalid={verdict} value={name} onValue={setName} />
      <textarea {...bodyValidity} required aria-label="Metin" value={body} onInput={(event) => setBody(event.currentTarget.value)} />
    </form>
  );
}

describe('the invalid state of a required field', () => {
  const states = (ui: ReturnType<typeof renderUi>) => ui.findAll('input, textarea').map((field) => field.getAttribute('aria-invalid'));
  const check = (ui: ReturnType<typeof renderUi>) => act(() => void ui.find<HTMLFormElement>('form')!.checkValidity());

  it('reads valid while empty, invalid once a check fails on it, and valid again once filled', () => {
    const ui = renderUi(<Form />);
    expect(states(ui)).toEqual(['false', 'false']);
    check(ui);
    expect(states(ui)).toEqual(['true', 'true']);
    ui.type('textarea', 'Sorun');
    expect(states(ui)).toEqual(['true', 'false']);
    // Still refused: a value that fails the check leaves it invalid.
    ui.type('input', '');
    expect(states(ui)).toEqual(['true', 'false']);
    ui.type('input', 'Deniz');
    expect(states(ui)).toEqual(['false', 'false']);
  });

  it.each([
    ['a failed verdict reads invalid', true, 'true'],
    ['a passed verdict reads valid even after a failed check', false, 'false'],
  ])("follows the caller's own verdict: %s", (_name, verdict, state) => {
    const ui = renderUi(<Form verdict={verdict} />);
    check(ui);
    expect(ui.find('input')!.getAttribute('aria-invalid')).toBe(state);
  });
});
