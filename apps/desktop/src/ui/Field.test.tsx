import { describe, expect, it } from 'vitest';
import { renderUi } from '../testing/render';
import { Field } from './Field';
import { TextInput } from './TextInput';

describe('Field', () => {
  it.each([
    ['named by the label’s words alone, not by a button beside it', {}, 'Şifre'],
    ['named by its own name when it has one', { 'aria-label': 'Kendi adı' }, null],
  ])('gives its text field a name: %s', (_case, props, labelledBy) => {
    const ui = renderUi(
      <Field label="Şifre">
        <TextInput value="" onValue={() => undefined} {...props} />
        <button type="button" aria-label="Şifreyi göster" />
      </Field>,
    );
    const input = ui.find('input')!;
    const id = input.getAttribute('aria-labelledby');
    expect(id === null ? null : document.getElementById(id)?.textContent).toBe(labelledBy);
  });
});
