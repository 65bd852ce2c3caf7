import { describe, expect, it } from 'vitest';
import { renderUi } from '../../testing/render';
import { Field } from '../../ui';
import { OptionSelect } from './OptionSelect';

const LANGUAGES = [
  { id: 'tr', label: 'Türkçe' },
  { id: 'en', label: 'English' },
];

describe('OptionSelect', () => {
  it.each([
    ['named by the field’s words alone, not by the button beside it', undefined, { labelledBy: 'Dil & Yoğunluk', own: null }],
    ['named by its own name when it is given one', 'Dil', { labelledBy: null, own: 'Dil' }],
  ])('inside a field with a button beside it: %s', (_case, label, expected) => {
    const ui = renderUi(
      <Field label="Dil & Yoğunluk">
        <div>
          <OptionSelect value="tr" options={LANGUAGES} onChange={() => undefined} label={label} />
          <button type="button" aria-label="Rahat (kompakt görünüm)" aria-pressed="false">
            Rahat
          </button>
        </div>
      </Field>,
    );
    const select = ui.find('select')!;
    const id = select.getAttribute('aria-labelledby');
    expect({ labelledBy: id === null ? null : document.getElementById(id)?.textContent, own: select.getAttribute('aria-label') }).toEqual(expected);
  });
});
