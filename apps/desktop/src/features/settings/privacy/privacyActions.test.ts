import { describe, expect, it } from 'vitest';
import { ApiError } from '../../../api/apiError';
import { recordToasts } from '../../../testing';
import { fakeSettings } from '../../../testing/testSettings';

describe('account deletion', () => {
  it('sends both texts as typed and ends the session only once the service deleted the account', async () => {
    const { actions, api, session, store } = fakeSettings({ deleteAccount: async () => undefined });
    const toasts = recordToasts(store);
    session.endDeletedAccountSession.mockImplementation(async () => void toasts.push(['info', '(session ended)']));
    await actions.deleteAccount(' gizli ', 'HESABIMI SIL');
    expect(api.calls.deleteAccount).toEqual([[' gizli ', 'HESABIMI SIL']]);
    expect(toasts).toEqual([
      ['info', '(session ended)'],
      ['info', 'Hesabınız kalıcı olarak silindi.'],
    ]);
  });

  it.each([
    ['the service\'s words', new ApiError(403, 'wrong_password', 'Şifre hatalı.'), 'Şifre hatalı.'],
    ['the fixed text when the service is out of reach', new TypeError('Failed to fetch'), 'Hesap silinemedi.'],
  ])('keeps the session when the service refuses, showing %s', async (_case, failure, text) => {
    const { actions, session, state } = fakeSettings({ deleteAccount: () => Promise.reject(failure) });
    await actions.deleteAccount('x', 'y');
    expect(session.endDeletedAccountSession).not.toHaveBeenCalled();
    expect(state().toast).toEqual({ kind: 'error', text });
  });
});

describe('personal data export', () => {
  it('saves what the service sent under the day\'s file name', async () => {
    const data = { user: { id: 'me' } };
    const { actions, download, state } = fakeSettings({ exportKvkkData: async () => data });
    await actions.exportPersonalData();
    expect(download).toHaveBeenCalledWith(expect.stringMatching(/\.json$/), data);
    expect(state().toast).toEqual({ kind: 'success', text: 'Kişisel verileriniz JSON olarak indirildi.' });
  });

  it('saves nothing when the service fails', async () => {
    const { actions, download, state } = fakeSettings({ exportKvkkData: () => Promise.reject(new ApiError(429, 'rate_limited', 'Çok sık istek.')) });
    await actions.exportPersonalData();
    expect(download).not.toHaveBeenCalled();
    expect(state().toast).toEqual({ kind: 'error', text: 'Çok sık istek.' });
  });
});
