import { describe, expect, it } from 'vitest';
import { SESSION_ENDED_TEXT, SESSION_TERMINATED_TEXT, terminationText } from './terminationText';

describe('terminationText', () => {
  it.each([
    ['sessions_revoked', 'Tüm oturumların kapatıldı. Devam etmek için yeniden giriş yap.'],
    ['account_deleted', 'Hesabın silindiği için oturumun kapatıldı.'],
    ['ACCOUNT_SUSPENDED', 'Hesabın askıya alındığı için oturumun kapatıldı.'],
    ['password_reset', 'Şifren sıfırlandığı için oturumun kapatıldı. Yeni şifrenle giriş yap.'],
    ['  session_revoked ', 'Bu cihazdaki oturumun kapatıldı. Devam etmek için yeniden giriş yap.'],
  ])('says %j in words', (reason, text) => {
    expect(terminationText(reason)).toBe(text);
  });

  it.each(['quota_exceeded', 'constructor', '__proto__', 'toString', 'x'])('gives the general sentence for the unknown code %j', (reason) => {
    expect(terminationText(reason)).toBe(SESSION_ENDED_TEXT);
  });

  it.each([
    ['', SESSION_TERMINATED_TEXT],
    [null, SESSION_TERMINATED_TEXT],
    [42, SESSION_TERMINATED_TEXT],
    ['Hesap askıya alındı.', 'Hesap askıya alındı.'],
  ])('answers %j with %j', (reason, text) => {
    expect(terminationText(reason)).toBe(text);
  });

  it('never answers with a code', () => {
    for (const reason of ['sessions_revoked', 'account_deleted', 'account_banned', 'anything_else']) {
      expect(terminationText(reason)).not.toMatch(/_/);
    }
  });
});
